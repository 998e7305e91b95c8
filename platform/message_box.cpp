#include "platform/message_box.h"

#include "resources/resource_ids.h"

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

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style)
{
    const bool yesNo = (style & 0xF) == MB_YESNO;
    QMessageBox box(IconFor(style), caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    if (yesNo) {
        box.setDefaultButton((style & MB_DEFBUTTON2) != 0 ? QMessageBox::No : QMessageBox::Yes);
    }
    if ((style & MB_TOPMOST) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // Blocks its owner only: the command window, a window of its own, keeps
    // taking keys while the box is open.
    box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    const int answer = box.exec();
    if (!yesNo) {
        return IDOK;
    }
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}
