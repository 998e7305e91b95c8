/*
 * Draws an item with its label in place of its text; the base class runs first, since it sets
 * option->text itself.
 */
#include "platform/port_label_delegate.h"

void PortLabelDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant label = index.data(kPortLabelRole);
    if (label.isValid()) {
        option->text = label.toString();
    }
}
