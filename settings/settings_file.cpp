/*
 * Carries the main dialog's choices to and from "Korvel.ini" in the program's files folder.
 * SaveSettings gathers the texts of the controls on two tab pages, has them formatted as lines and
 * writes these out; LoadSettings reads the whole file and puts each key's value back into the
 * control it came from. Both return silently when the file cannot be opened, so on loading the
 * controls then keep what they show.
 */
#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/file.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"
#include "settings/settings_format.h"

namespace {

constexpr const char* kSettingsFile = "Korvel.ini";

void SelectByPrefix(ComboList* list, const std::string& value)
{
    // Without a list the saved value is simply dropped.
    if (list != nullptr) {
        list->SelectString(-1, FromBytes(value));
    }
}

} // namespace

void CMainDlg::SaveSettings()
{
    CFile file;
    if (!file.Open(m_filesDir + kSettingsFile, CFile::modeCreate | CFile::modeWrite)) {
        return;
    }
    // Both pages use the same two list ids, so the page tells device from programmer and port from
    // file format. The pairs here must match those in LoadSettings.
    std::string lines = FormatSettings(
        ItemText(PAGE_PROGRAMMING, IDC_MAIN_LIST), ItemText(PAGE_SETUP, IDC_MAIN_LIST),
        ItemText(PAGE_SETUP, IDC_SECOND_LIST), ItemText(PAGE_PROGRAMMING, IDC_SECOND_LIST),
        IsDlgButtonChecked(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK) == BST_CHECKED
            ? 1
            : 0);
    lines += FormatOptionSettings(ItemText(PAGE_SETUP, IDC_BAUD_RATE),
                                  ItemText(PAGE_SETUP, IDC_BIT_CLOCK),
                                  ItemText(PAGE_SETUP, IDC_EXTRA_OPTIONS));
    // One write per line.
    std::string_view rest = lines;
    while (!rest.empty()) {
        // Each formatted line ends in "\n", so end is at least 1. A last line without it would
        // give npos + 1, which is 0, and the loop would never finish.
        const std::size_t end = rest.find('\n') + 1;
        file.Write(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    file.Abort();
}

void CMainDlg::LoadSettings()
{
    CFile file;
    if (!file.Open(m_filesDir + kSettingsFile, CFile::modeRead)) {
        return;
    }
    std::string text(file.GetLength(), '\0');
    // Read may deliver fewer bytes than the length asked for; the unused tail is cut off.
    text.resize(file.Read(text.data(), text.size()));
    file.Abort();
    // The text ends at its first zero byte, as a zero-terminated text does.
    text.resize(std::min(text.size(), text.find('\0')));

    SelectByPrefix(PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST), ReadSetting(text, kDeviceKey));
    SelectByPrefix(PageList(PAGE_SETUP, IDC_MAIN_LIST), ReadSetting(text, kProgrammerKey));
    SetItemText(PAGE_SETUP, IDC_SECOND_LIST, ReadSetting(text, kPortKey));
    SelectByPrefix(PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST), ReadSetting(text, kFileFormatKey));
    // Only 0 and 1 are ever written; any other number ticks the box too.
    const int verify = LeadingInteger(ReadSetting(text, kVerifyKey));
    CheckDlgButton(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK,
                   verify != 0 ? BST_CHECKED : BST_UNCHECKED);
    // A file from before the programmer options leaves them empty.
    SetItemText(PAGE_SETUP, IDC_BAUD_RATE, ReadSetting(text, kBaudRateKey));
    SetItemText(PAGE_SETUP, IDC_BIT_CLOCK, ReadSetting(text, kBitClockKey));
    // The extra options may hold ";" themselves, which ReadSetting would take for the end of the
    // value.
    SetItemText(PAGE_SETUP, IDC_EXTRA_OPTIONS, ReadFreeSetting(text, kExtraOptionsKey));
}
