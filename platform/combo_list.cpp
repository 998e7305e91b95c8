#include "platform/combo_list.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;

} // namespace

ComboList::ComboList(bool sorted, QWidget* parent) : QComboBox(parent), m_sorted(sorted)
{
    // The list's own order is the only order: typed text never adds items.
    setInsertPolicy(QComboBox::NoInsert);
    // A wheel turned while the pointer merely crosses a closed list, as the
    // page scrolls under it, is no choice: the wheel neither focuses the list
    // nor changes it unless the user has put the focus there.
    setFocusPolicy(Qt::StrongFocus);
}

void ComboList::SetEditable(bool editable)
{
    setEditable(editable);
    if (editable) {
        // The field's own completer would replace "US" by the item "usb" on
        // Tab or Enter, and that replacement would reach avrdude.
        setCompleter(nullptr);
        // The field would keep the wheel from the list.
        lineEdit()->installEventFilter(this);
    }
}

bool ComboList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && isEditable() && watched == lineEdit()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboList::showPopup()
{
    emit popupAboutToShow();
    QComboBox::showPopup();
}

void ComboList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

int ComboList::SortedPosition(const QString& text) const
{
    // Binary search for the first item that sorts after `text`, so that equal
    // items keep the order of their addition.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(itemText(middle), text, Qt::CaseInsensitive) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int ComboList::AddString(const QString& text)
{
    if (count() >= m_capacity) {
        return CB_ERR;
    }
    const int index = m_sorted ? SortedPosition(text) : count();
    // QComboBox selects the first item added to an empty list; a combo list
    // selects nothing until told to, and keeps the text typed into its field.
    const bool hadSelection = currentIndex() >= 0;
    const QString typed = isEditable() ? lineEdit()->text() : QString();
    insertItem(index, text);
    if (!hadSelection) {
        setCurrentIndex(-1);
        if (isEditable()) {
            lineEdit()->setText(typed);
        }
    }
    return index;
}

int ComboList::GetCount() const
{
    return count();
}

int ComboList::GetCurSel() const
{
    return currentIndex();
}

int ComboList::SetCurSel(int index)
{
    if (index < -1 || index >= count()) {
        setCurrentIndex(-1);
        return CB_ERR;
    }
    setCurrentIndex(index);
    return index;
}

int ComboList::SelectString(int start, const QString& prefix)
{
    const int n = count();
    if (n == 0 || prefix.isEmpty()) {
        return CB_ERR;
    }
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int step = 0; step < n; ++step) {
        const int index = (first + step) % n;
        if (itemText(index).startsWith(prefix, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            return index;
        }
    }
    return CB_ERR;
}

int ComboList::SetItemData(int index, void* data)
{
    if (index < 0 || index >= count()) {
        return CB_ERR;
    }
    setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(data)), kItemDataRole);
    return 0;
}

void* ComboList::GetItemData(int index) const
{
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return reinterpret_cast<void*>(itemData(index, kItemDataRole).value<quintptr>());
}
