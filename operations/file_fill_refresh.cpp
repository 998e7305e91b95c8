/*
 * Brings the fill notes of the flash and EEPROM boxes up to date, with one chosen format for both.
 */
#include "app/main_dlg.h"

#include "platform/text_bytes.h"
#include "platform/whole_text_field.h"

#include <QLineEdit>

void CMainDlg::RefreshFileFills()
{
    // Runs on every refresh: it uses the controls the refresh found once.
    WholeTextField* fields = m_refresh.wholeTexts;
    if (fields == nullptr || m_refresh.flashFile == nullptr || m_refresh.eepromFile == nullptr) {
        return;
    }
    const std::optional<DataFormat> format = ChosenDataFormat();
    const struct
    {
        // A reference, because Update must change the window's own FileFillNote; a copy would
        // forget its key and read the file on each refresh.
        FileFillNote& note;
        const char* memory;
        QLineEdit* box;
    } rows[] = {{m_flashFill, "flash", m_refresh.flashFile},
                {m_eepromFill, "eeprom", m_refresh.eepromFile}};
    for (const auto& row : rows) {
        const std::optional<std::string> changed = row.note.Update(
            {ToBytes(row.box->text()), ChosenTargetMemory(row.memory).size, format});
        // An empty string is a change as well and replaces the old note; nullopt leaves the box
        // alone.
        if (changed) {
            fields->SetNote(row.box, FromBytes(*changed));
        }
    }
}
