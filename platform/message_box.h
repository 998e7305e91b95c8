#pragma once

class QString;
class QWidget;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_TOPMOST = 0x40000;

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A box modal to `owner` (other top-level windows stay usable), with the
// icon that `style` names: one OK button, or with MB_YESNO "Yes" and "No",
// the second of them the default with MB_DEFBUTTON2. Kept on top with
// MB_TOPMOST. Returns IDOK, or IDYES or IDNO (also when closed otherwise).
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);
