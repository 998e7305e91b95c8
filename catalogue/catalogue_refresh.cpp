/*
 * Keeps the main dialog's labels, fuse radio buttons and bit-text help in step with the chosen
 * programmer and part by polling. FindRefreshControls stores the controls' pointers in m_refresh,
 * and a tick of the refresh timer works from those pointers alone, so nothing is shown until they
 * are filled. The tick goes from file fills to programmer, part, radios and help texts, each stage
 * using what the earlier ones left. Texts built from a record are cached beside that record's
 * pointer, and widgets are written only on a change.
 */
#include "app/main_dlg.h"
#include "platform/whole_text_field.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue/catalogue_records.h"
#include "operations/fuse_bits_help.h"
#include "operations/fuse_write_question.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace {

// Writes a label only when its text changes, so that an unchanged selection
// redraws nothing.
void SetLabelText(QLabel* label, const QString& text)
{
    if (label != nullptr && label->text() != text) {
        label->setText(text);
    }
}

// The bit-text box's accessible description: what the page gives the box,
// then the names of its bits.
QString BitsBoxDescription(const QString& own, const QString& bitNames)
{
    // With one side empty the concatenation is simply the other side, so no stray line break
    // appears at either end.
    if (own.isEmpty() || bitNames.isEmpty()) {
        return own + bitNames;
    }
    return own + QLatin1Char('\n') + bitNames;
}

} // namespace

// qobject_cast yields null for an item of another class, so the code that uses these pointers
// tests them first.
void CMainDlg::FindRefreshControls()
{
    m_refresh.programmers = PageList(PAGE_SETUP, IDC_MAIN_LIST);
    m_refresh.parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    m_refresh.programmerLabel =
        qobject_cast<QLabel*>(m_tabCtrl->GetPageItem(PAGE_SETUP, IDC_INFO_LABEL));
    m_refresh.partLabel =
        qobject_cast<QLabel*>(m_tabCtrl->GetPageItem(PAGE_PROGRAMMING, IDC_INFO_LABEL));
    // Slot i holds the control whose id is IDC_RADIO_FUSE + i, so the radios' ids must be
    // consecutive; EnableFuseRadio turns an id back into a slot by subtraction.
    for (std::size_t i = 0; i < m_refresh.fuseRadios.size(); ++i) {
        m_refresh.fuseRadios[i] = qobject_cast<QAbstractButton*>(
            m_tabCtrl->GetPageItem(PAGE_FUSEBITS, IDC_RADIO_FUSE + static_cast<int>(i)));
    }
    m_refresh.fuseBits =
        qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT));
    m_refresh.lockBits =
        qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT));
    m_refresh.formats = PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    m_refresh.flashFile =
        qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_PROGRAMMING, IDC_BITS_EDIT));
    m_refresh.eepromFile =
        qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_PROGRAMMING, IDC_EEPROM_FILE));
    m_refresh.wholeTexts = findChild<WholeTextField*>();
}

void CMainDlg::OnTimer(int id)
{
    if (id != IDT_REFRESH) {
        return;
    }
    RefreshFileFills();
    if (ComboList* programmers = m_refresh.programmers) {
        const int selected = programmers->GetCurSel();
        if (selected != CB_ERR) {
            if (auto* entry =
                    static_cast<const ProgrammerEntry*>(programmers->GetItemData(selected))) {
                // The record's address stands for its content: a record edited in place while
                // selected would keep its old text here.
                if (entry != m_refresh.programmerShown) {
                    m_refresh.programmerShown = entry;
                    m_refresh.programmerText = FromBytes(entry->desc + "\nType: " + entry->type);
                }
                SetLabelText(m_refresh.programmerLabel, m_refresh.programmerText);
            }
        }
    }
    ComboList* parts = m_refresh.parts;
    if (parts == nullptr) {
        return;
    }
    const int selected = parts->GetCurSel();
    // Without a selection the part label and radios stay as they were, but the two help refreshes
    // below still run.
    const auto* part =
        selected != CB_ERR ? static_cast<const PartEntry*>(parts->GetItemData(selected)) : nullptr;
    if (part != nullptr) {
        if (part != m_refresh.partShown) {
            m_refresh.partShown = part;
            // The sizes are signed in the record and shown as unsigned, so -1 would read
            // 4294967295.
            m_refresh.partText = QStringLiteral("Flash Size:\t%1\nEEPROM Size:\t%2")
                                     .arg(static_cast<std::uint32_t>(part->flashSize))
                                     .arg(static_cast<std::uint32_t>(part->eepromSize));
        }
        SetLabelText(m_refresh.partLabel, m_refresh.partText);
        EnableFuseRadio(IDC_RADIO_FUSE, part->hasFuse);
        EnableFuseRadio(IDC_RADIO_EFUSE, part->hasEfuse);
        EnableFuseRadio(IDC_RADIO_HFUSE, part->hasHfuse);
        EnableFuseRadio(IDC_RADIO_LFUSE, part->hasLfuse);
    }
    // After the radios, so that one unchecked just now names nothing.
    RefreshFuseBitsHelp();
    RefreshLockBitsNote();
}

// Builds the tooltip from up to three pieces, top to bottom: the bootloader note, the bit names
// and the last job's line. The tooltip also serves as the record of what was last written.
void CMainDlg::RefreshFuseBitsHelp()
{
    QLineEdit* box = m_refresh.fuseBits;
    if (box == nullptr) {
        return;
    }
    const char* memory = FirstCheckedFuseMemory();
    const FuseByte* byte = memory != nullptr ? ChosenPartFuseByte(memory) : nullptr;
    const std::string text = ToBytes(box->text());
    QString bitNames = byte != nullptr ? FromBytes(DescribeFuseBits(*byte, text)) : QString();
    if (m_fuseTexts.ShowsBootloaderRead(text)) {
        bitNames = BitsBoxDescription(FromBytes(kReadThroughBootloader), bitNames);
    }
    bitNames = BitsBoxDescription(bitNames, LastJobLine());
    // Five times a second: only a change is written.
    if (box->toolTip() == bitNames) {
        return;
    }
    // Taken once, before the first overwrite below; read later, it would already contain bit
    // names, and each change would append more.
    if (!m_fuseBitsOwnDescription) {
        m_fuseBitsOwnDescription = box->accessibleDescription();
    }
    box->setToolTip(bitNames);
    box->setAccessibleDescription(BitsBoxDescription(*m_fuseBitsOwnDescription, bitNames));
}

void CMainDlg::EnableFuseRadio(int control, std::uint8_t enable)
{
    const int index = control - IDC_RADIO_FUSE;
    if (index < 0 || index >= static_cast<int>(m_refresh.fuseRadios.size())) {
        return;
    }
    QAbstractButton* radio = m_refresh.fuseRadios[static_cast<std::size_t>(index)];
    if (radio == nullptr) {
        return;
    }
    // Disabling alone leaves a radio checked, so a fuse memory the part lacks would still count as
    // chosen.
    if (enable == 0 && radio->isChecked()) {
        CheckDlgButton(m_tabCtrl->GetPage(PAGE_FUSEBITS), control, BST_UNCHECKED);
    }
    radio->setEnabled(enable != 0);
}
