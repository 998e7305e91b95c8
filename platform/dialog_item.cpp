/*
 * Gives widgets numeric ids, kept in a dynamic property, and finds them by id. The check functions
 * go through GetDlgItem, so an unknown id or a widget that is no button changes nothing and reads
 * as unchecked.
 */
#include "platform/dialog_item.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kIdProperty = "dlgCtrlId";

} // namespace

QWidget* GetDlgItem(const QWidget* dialog, int id)
{
    // GetDlgCtrlID returns -1 for a widget without an id, so a search for -1 would match the first
    // such child.
    if (dialog == nullptr || id == -1) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(const QWidget* control)
{
    const QVariant id = control->property(kIdProperty);
    return id.isValid() ? id.toInt() : -1;
}

void SetDlgCtrlID(QWidget* control, int id)
{
    control->setProperty(kIdProperty, id);
}

void CheckDlgButton(QWidget* dialog, int id, int state)
{
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    if (button == nullptr) {
        return;
    }
    const bool checked = state == BST_CHECKED;
    // An exclusive radio button refuses to be unchecked directly.
    const bool exclusive = button->autoExclusive();
    if (!checked && exclusive) {
        button->setAutoExclusive(false);
    }
    button->setChecked(checked);
    // Restored after the change, so that the button excludes the others of its group again.
    if (!checked && exclusive) {
        button->setAutoExclusive(true);
    }
}

int IsDlgButtonChecked(const QWidget* dialog, int id)
{
    const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(dialog, id));
    return (button != nullptr && button->isChecked()) ? BST_CHECKED : BST_UNCHECKED;
}
