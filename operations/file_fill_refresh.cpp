#include "app/main_dlg.h"

#include "app/tab_dlg_ctrl.h"
#include "platform/text_bytes.h"
#include "platform/whole_text_field.h"
#include "resources/resource_ids.h"

#include <cstring>

void CMainDlg::RefreshFileFills()
{
    auto* fields = findChild<WholeTextField*>();
    if (fields == nullptr || m_tabCtrl == nullptr) {
        return;
    }
    const std::optional<DataFormat> format = ChosenDataFormat();
    const struct
    {
        FileFillNote& note;
        const char* memory;
        int box;
    } rows[] = {{m_flashFill, "flash", IDC_BITS_EDIT}, {m_eepromFill, "eeprom", IDC_EEPROM_FILE}};
    for (const auto& row : rows) {
        const TargetMemory memory = ChosenTargetMemory(row.memory);
        const std::optional<std::string> changed =
            row.note.Update({ItemText(PAGE_PROGRAMMING, row.box), memory.size, format});
        if (changed) {
            fields->SetNote(m_tabCtrl->GetPageItem(PAGE_PROGRAMMING, row.box), FromBytes(*changed));
        }
    }
}
