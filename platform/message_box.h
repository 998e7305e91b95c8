#pragma once

class QString;
class QWidget;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
// Korvel's own: "No" and "Cancel", for a question whose "Yes" has no meaning.
inline constexpr unsigned MB_NOCANCEL = 0x7;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_TOPMOST = 0x40000;

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A box modal to `owner` (other top-level windows stay usable), with the
// icon that `style` names: one OK button, or with MB_YESNO "Yes" and "No",
// with MB_YESNOCANCEL "Yes", "No" and "Cancel", with MB_NOCANCEL "No" and
// "Cancel"; MB_DEFBUTTON2 and MB_DEFBUTTON3 make the second or third of them
// the default. Kept on top with MB_TOPMOST. Returns IDOK, or the button
// clicked: IDYES, IDNO or IDCANCEL. Escape or the close box answer "Cancel"
// where there is one, else "No".
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);
