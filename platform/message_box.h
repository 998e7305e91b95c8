#pragma once

#include <Qt>

class QString;
class QWidget;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// A modal box owned by `owner`, kept on top when `style` says so, with one OK
// button and the icon that `style` names. Returns IDOK when closed.
// Qt::WindowModal blocks the owner alone, so that the program's other
// top-level windows (a command window waiting for a key) still take input.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style,
               Qt::WindowModality modality = Qt::ApplicationModal);
