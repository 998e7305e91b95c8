#include "platform/message_box.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon IconFor(unsigned style)
{
    switch (style & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style,
               Qt::WindowModality modality)
{
    QMessageBox box(IconFor(style), caption, text, QMessageBox::Ok, owner);
    if ((style & MB_TOPMOST) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.setWindowModality(modality);
    box.exec();
    return 1; // IDOK
}
