#include "app/main_dlg.h"

#include "catalogue/catalogue_records.h"
#include "catalogue/text_helpers.h"
#include "platform/combo_list.h"
#include "resources/resource_ids.h"

#include <cstring>

namespace {

// The file-format list's entries, in its order.
constexpr DataFormat kListFormats[] = {DataFormat::IntelHex, DataFormat::RawBinary,
                                       DataFormat::SRecord, DataFormat::Elf};

// The format of a selection of the list; no selection reads as Intel Hex,
// as for avrdude's format letter.
std::optional<DataFormat> FormatOfSelection(int selection)
{
    if (selection == CB_ERR) {
        return DataFormat::IntelHex;
    }
    if (selection >= 0 && selection < static_cast<int>(std::size(kListFormats))) {
        return kListFormats[selection];
    }
    return std::nullopt;
}

} // namespace

bool CMainDlg::AdmitDataFile(const char* memory, char operation, const std::string& file)
{
    ComboList* formats = PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    const int selection = formats != nullptr ? formats->GetCurSel() : CB_ERR;
    std::optional<DataFormat> format = FormatOfSelection(selection);
    if (operation == 'r') {
        return m_dataFileGuard.ConfirmRead(file, format);
    }
    const std::optional<DataFormat> chosen = format;
    if (!m_dataFileGuard.AdmitWrite(file, format, ChosenTargetMemory(memory))) {
        return false;
    }
    if (format != chosen && formats != nullptr) {
        formats->SetCurSel(static_cast<int>(*format));
    }
    return true;
}

std::optional<DataFormat> CMainDlg::ChosenDataFormat() const
{
    // The list as the refresh found it: this runs on every refresh too.
    const ComboList* formats = m_refresh.formats;
    return FormatOfSelection(formats != nullptr ? formats->GetCurSel() : CB_ERR);
}

TargetMemory CMainDlg::ChosenTargetMemory(const char* memory) const
{
    const bool flash = std::strcmp(memory, "flash") == 0;
    TargetMemory target{flash ? "FLASH" : "EEPROM", std::nullopt, {}};
    if (const PartEntry* part = ChosenPart()) {
        target.size = static_cast<std::uint32_t>(flash ? part->flashSize : part->eepromSize);
        target.name = Concat({flash ? "flash" : "EEPROM", " of the ", part->desc});
    }
    return target;
}
