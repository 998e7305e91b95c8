#pragma once

#include <QStyledItemDelegate>

// Draws a list item with the text of its kPortLabelRole where it has one, so
// that a port list can show "/dev/ttyACM0 — Arduino Uno (2341:0043)" while the
// item's own text, which the edit field, avrdude and the settings take, stays
// the device path.
class PortLabelDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kPortLabelRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
