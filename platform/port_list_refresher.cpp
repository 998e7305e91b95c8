/*
 * Rebuilds a combo list from the devices present and puts the edit field back as it was. Follow
 * ties the refresher to one list, fills it and refills it before each opening; every refill ends
 * by fitting the popup's width to what is drawn. The setters only store their values, so they
 * count from the next refill on and belong before Follow if the first filling is to use them.
 */
#include "platform/port_list_refresher.h"

#include "platform/combo_list.h"
#include "platform/port_label_delegate.h"
#include "platform/port_names.h"
#include "platform/text_bytes.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

void PortListRefresher::Follow(ComboList* list, std::string deviceFolder)
{
    // Dropping the old connection also keeps a second Follow of the same list from refilling it
    // twice per opening.
    if (m_list != nullptr) {
        disconnect(m_list, nullptr, this, nullptr);
    }
    m_list = list;
    m_deviceFolder = std::move(deviceFolder);
    if (qobject_cast<PortLabelDelegate*>(m_list->view()->itemDelegate()) == nullptr) {
        // A view does not own its delegate, so the view is made its parent to have it deleted
        // along.
        m_list->view()->setItemDelegate(new PortLabelDelegate(m_list->view()));
    }
    connect(m_list, &ComboList::popupAboutToShow, this, &PortListRefresher::Refill);
    Refill();
}

void PortListRefresher::Refill()
{
    // Null before the first Follow, and again once the list is destroyed, since QPointer clears
    // itself.
    if (m_list == nullptr) {
        return;
    }
    QLineEdit* field = m_list->lineEdit();
    const QString text = m_list->currentText();
    const int cursor = field != nullptr ? field->cursorPosition() : 0;
    {
        // The emptying and refilling in between is no change of the user's.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const PortListEntry& entry :
             NamedPortListEntries(m_deviceFolder, m_systemFolder, m_usbProgrammers)) {
            const int index = m_list->AddString(FromBytes(entry.port));
            // Where label and port are equal no role is set, and the delegate draws the item's
            // plain text.
            if (index >= 0 && entry.label != entry.port) {
                const QString label = FromUtf8(entry.label);
                m_list->setItemData(index, label, PortLabelDelegate::kPortLabelRole);
                // What a screen reader reads for the item.
                m_list->setItemData(index, label, Qt::AccessibleTextRole);
                m_list->setItemData(index, label, Qt::ToolTipRole);
            }
        }
        // The item with exactly the shown text, if there is one, is the
        // selected one, so that the open list shows it.
        m_list->setCurrentIndex(m_list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // With no matching item the index became -1, which empties the field, so its text is put back
    // here. The cursor follows the text because setText moves it to the end.
    if (field != nullptr) {
        field->setText(text);
        field->setCursorPosition(cursor);
    }
    FitPopupWidth();
}

void PortListRefresher::FitPopupWidth()
{
    QAbstractItemView* view = m_list->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        // Measures the label where there is one, as that is what the delegate draws, not the
        // shorter port.
        const QVariant label = m_list->itemData(i, PortLabelDelegate::kPortLabelRole);
        widest = std::max(widest, metrics.horizontalAdvance(label.isValid() ? label.toString()
                                                                            : m_list->itemText(i)));
    }
    // Room for the item's margins and a vertical scroll bar.
    const int margins =
        4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
        view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 16;
    view->setMinimumWidth(widest + margins);
}

std::vector<PresentUsbProgrammer>
PortListRefresher::PresentProgrammers(const std::string& programmerId) const
{
    std::vector<UsbProgrammerId> chosen;
    // Several entries may share one programmer id with different USB ids; all of them are looked
    // for.
    std::copy_if(m_usbProgrammers.begin(), m_usbProgrammers.end(), std::back_inserter(chosen),
                 [&](const UsbProgrammerId& id) { return id.id == programmerId; });
    return PresentUsbProgrammers(m_systemFolder, m_deviceFolder, chosen);
}
