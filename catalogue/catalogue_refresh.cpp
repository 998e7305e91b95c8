#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue/catalogue_records.h"
#include "operations/fuse_bits_help.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Writes a label only when its text changes, so that an unchanged selection
// redraws nothing.
void SetLabelText(QWidget* control, const QString& text)
{
    auto* label = qobject_cast<QLabel*>(control);
    if (label != nullptr && label->text() != text) {
        label->setText(text);
    }
}

// The bit-text box's accessible description: what the page gives the box,
// then the names of its bits.
QString BitsBoxDescription(const QString& own, const QString& bitNames)
{
    if (own.isEmpty() || bitNames.isEmpty()) {
        return own + bitNames;
    }
    return own + QLatin1Char('\n') + bitNames;
}

} // namespace

void CMainDlg::OnTimer(int id)
{
    if (id != IDT_REFRESH) {
        return;
    }
    if (ComboList* programmers = PageList(PAGE_SETUP, IDC_MAIN_LIST)) {
        const int selected = programmers->GetCurSel();
        if (selected != CB_ERR) {
            if (auto* entry =
                    static_cast<const ProgrammerEntry*>(programmers->GetItemData(selected))) {
                SetLabelText(m_tabCtrl->GetPageItem(PAGE_SETUP, IDC_INFO_LABEL),
                             FromBytes(entry->desc + "\nType: " + entry->type));
            }
        }
    }
    ComboList* parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    if (parts == nullptr) {
        return;
    }
    const int selected = parts->GetCurSel();
    const auto* part =
        selected != CB_ERR ? static_cast<const PartEntry*>(parts->GetItemData(selected)) : nullptr;
    if (part != nullptr) {
        SetLabelText(m_tabCtrl->GetPageItem(PAGE_PROGRAMMING, IDC_INFO_LABEL),
                     QStringLiteral("Flash Size:\t%1\nEEPROM Size:\t%2")
                         .arg(static_cast<std::uint32_t>(part->flashSize))
                         .arg(static_cast<std::uint32_t>(part->eepromSize)));
        EnableFuseRadio(IDC_RADIO_FUSE, part->hasFuse);
        EnableFuseRadio(IDC_RADIO_EFUSE, part->hasEfuse);
        EnableFuseRadio(IDC_RADIO_HFUSE, part->hasHfuse);
        EnableFuseRadio(IDC_RADIO_LFUSE, part->hasLfuse);
    }
    // After the radios, so that one unchecked just now names nothing.
    RefreshFuseBitsHelp();
}

void CMainDlg::RefreshFuseBitsHelp()
{
    auto* box = qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT));
    if (box == nullptr) {
        return;
    }
    const char* memory = FirstCheckedFuseMemory();
    const FuseByte* byte = memory != nullptr ? ChosenPartFuseByte(memory) : nullptr;
    const QString bitNames =
        byte != nullptr ? FromBytes(DescribeFuseBits(*byte, ToBytes(box->text()))) : QString();
    // Five times a second: only a change is written.
    if (box->toolTip() == bitNames) {
        return;
    }
    if (!m_fuseBitsOwnDescription) {
        m_fuseBitsOwnDescription = box->accessibleDescription();
    }
    box->setToolTip(bitNames);
    box->setAccessibleDescription(BitsBoxDescription(*m_fuseBitsOwnDescription, bitNames));
}

void CMainDlg::EnableFuseRadio(int control, std::uint8_t enable)
{
    QWidget* page = m_tabCtrl->GetPage(PAGE_FUSEBITS);
    if (enable == 0 && IsDlgButtonChecked(page, control) == BST_CHECKED) {
        CheckDlgButton(page, control, BST_UNCHECKED);
    }
    if (QWidget* radio = GetDlgItem(page, control)) {
        radio->setEnabled(enable != 0);
    }
}
