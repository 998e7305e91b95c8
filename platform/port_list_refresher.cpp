#include "platform/port_list_refresher.h"

#include "platform/combo_list.h"
#include "platform/serial_ports.h"
#include "platform/text_bytes.h"

#include <QLineEdit>
#include <QSignalBlocker>

void PortListRefresher::Follow(ComboList* list, std::string deviceFolder)
{
    if (m_list != nullptr) {
        disconnect(m_list, nullptr, this, nullptr);
    }
    m_list = list;
    m_deviceFolder = std::move(deviceFolder);
    connect(m_list, &ComboList::popupAboutToShow, this, &PortListRefresher::Refill);
    Refill();
}

void PortListRefresher::Refill()
{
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
        for (const std::string& port : PortListEntries(m_deviceFolder)) {
            m_list->AddString(FromBytes(port));
        }
        // The item with exactly the shown text, if there is one, is the
        // selected one, so that the open list shows it.
        m_list->setCurrentIndex(m_list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (field != nullptr) {
        field->setText(text);
        field->setCursorPosition(cursor);
    }
}
