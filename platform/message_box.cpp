#include "platform/message_box.h"

#include "resources/resource_ids.h"

#include <QMessageBox>

#include <algorithm>
#include <vector>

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

// The buttons of `style`, in their order.
std::vector<QMessageBox::StandardButton> ButtonsFor(unsigned style)
{
    switch (style & 0xF) {
    case MB_YESNO:
        return {QMessageBox::Yes, QMessageBox::No};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_NOCANCEL:
        return {QMessageBox::No, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

int AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

} // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style)
{
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsFor(style);
    QMessageBox::StandardButtons all;
    for (QMessageBox::StandardButton button : buttons) {
        all |= button;
    }
    QMessageBox box(IconFor(style), caption, text, all, owner);
    const std::size_t defaultIndex = (style & MB_DEFBUTTON3) != 0   ? 2
                                     : (style & MB_DEFBUTTON2) != 0 ? 1
                                                                    : 0;
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)]);
    // Escape and the close box take the last button: "Cancel", else "No".
    box.setEscapeButton(buttons.back());
    if ((style & MB_TOPMOST) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // Blocks its owner only: the command window, a window of its own, keeps
    // taking keys while the box is open.
    box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return AnswerOf(box.exec());
}
