#include "app/main_dlg.h"

#include "app/tab_dlg_ctrl.h"
#include "platform/text_bytes.h"
#include "platform/whole_text_field.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

void CMainDlg::RefreshFileFills()
{
    // Runs on every refresh: it uses the controls the refresh found once.
    WholeTextField* fields = m_refresh.wholeTexts;
    if (fields == nullptr || m_refresh.flashFile == nullptr || m_refresh.eepromFile == nullptr) {
        return;
    }
    const std::optional<DataFormat> format = ChosenDataFormat();
    const PartEntry* part = ChosenPart();
    const struct
    {
        FileFillNote& note;
        QLineEdit* box;
        std::optional<std::uint64_t> size;
    } rows[] = {
        {m_flashFill, m_refresh.flashFile,
         part != nullptr ? std::optional<std::uint64_t>(static_cast<std::uint32_t>(part->flashSize))
                         : std::nullopt},
        {m_eepromFill, m_refresh.eepromFile,
         part != nullptr
             ? std::optional<std::uint64_t>(static_cast<std::uint32_t>(part->eepromSize))
             : std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<std::string> changed =
            row.note.Update({ToBytes(row.box->text()), row.size, format});
        if (changed) {
            fields->SetNote(row.box, FromBytes(*changed));
        }
    }
}
