/*
 * Fills the main window's lists from avrdude.conf. LoadCatalogue picks the file, reads it whole
 * into memory and scans that text three times: for USB programmer ids, for programmers and for
 * parts. Each programmer or part becomes a list item that carries a heap-allocated record, which
 * FreeCatalogueRecords later deletes.
 */
#include "app/main_dlg.h"

#include "app/tab_dlg_ctrl.h"
#include "catalogue/config_scan.h"
#include "platform/combo_list.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "platform/usb_programmers.h"
#include "resources/resource_ids.h"

#include <sys/stat.h>

namespace {

// In bytes, 2 MiB; a file of exactly this size is still read.
constexpr std::uint64_t kLargestCatalogue = 2097152;

constexpr const char* kFileFormats[] = {"Intel Hex", "Raw Binary", "Motorola S-record", "ELF"};

bool Exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

std::string CMainDlg::CatalogueFile() const
{
    const std::string besideProgram = m_programDir + "avrdude.conf";
    if (Exists(besideProgram)) {
        return besideProgram;
    }
    for (const std::string& system : m_systemCatalogueFiles) {
        if (Exists(system)) {
            return system;
        }
    }
    // Returned although it does not exist, so that the caller's attempt to open it fails and
    // reports the missing file.
    return besideProgram;
}

void CMainDlg::LoadCatalogue()
{
    CFile file;
    if (!file.Open(CatalogueFile(), CFile::modeRead)) {
        MessageBox(this, QStringLiteral("Could not open \"avrdude.conf\""), QStringLiteral("Error"),
                   MB_ICONERROR | MB_TOPMOST);
        return;
    }
    const std::uint64_t length = file.GetLength();
    if (length > kLargestCatalogue) {
        MessageBox(this, QStringLiteral("\"avrdude.conf\" is too large"), QStringLiteral("Error"),
                   MB_ICONERROR | MB_TOPMOST);
        file.Abort();
        return;
    }
    std::string text(length, '\0');
    // Read may return fewer bytes than asked for; the rest must not reach the scanners as zero
    // bytes.
    text.resize(file.Read(text.data(), text.size()));
    file.Abort();

    // Besides the fixed ports: every USB programmer's port, and the USB
    // serial devices present (an Arduino, a serial programmer), looked for
    // again each time the list opens.
    m_portRefresher.SetUsbProgrammers(ScanUsbProgrammerIds(text));
    m_portRefresher.Follow(PageList(PAGE_SETUP, IDC_SECOND_LIST), m_deviceFolder);
    ComboList* formats = PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    for (const char* format : kFileFormats) {
        formats->AddString(QString::fromLatin1(format));
    }
    formats->SetCurSel(0);

    // The || stops at the first failure: when the programmers do not all fit, no parts are added.
    // Items added before the failure stay in the list.
    if (!AddProgrammers(ScanProgrammers(text)) || !AddParts(ScanParts(text))) {
        MessageBox(this, QStringLiteral("ComboBox Full"), QStringLiteral("Error"),
                   MB_ICONERROR | MB_TOPMOST);
    }
}

bool CMainDlg::AddProgrammers(std::vector<ProgrammerEntry> records)
{
    ComboList* list = PageList(PAGE_SETUP, IDC_MAIN_LIST);
    for (ProgrammerEntry& record : records) {
        const int index = list->AddString(FromBytes(record.id));
        if (index == CB_ERR) {
            return false; // the rest are destroyed with `records`
        }
        // From here the record belongs to the list item as a raw pointer. It is moved only after
        // AddString has succeeded, so a refused item leaves nothing to free.
        list->SetItemData(index, new ProgrammerEntry(std::move(record)));
    }
    return true;
}

bool CMainDlg::AddParts(std::vector<PartEntry> records)
{
    ComboList* list = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    for (PartEntry& record : records) {
        const int index = list->AddString(FromBytes(record.desc));
        if (index == CB_ERR) {
            return false;
        }
        list->SetItemData(index, new PartEntry(std::move(record)));
    }
    return true;
}

// The items keep their pointers after this, so it may run only once per filling, and no item data
// may be read afterwards.
void CMainDlg::FreeCatalogueRecords()
{
    if (ComboList* programmers = PageList(PAGE_SETUP, IDC_MAIN_LIST)) {
        for (int i = 0; i < programmers->GetCount(); ++i) {
            // The cast must name the type that AddProgrammers allocated, because the item data
            // carries no type of its own.
            delete static_cast<ProgrammerEntry*>(programmers->GetItemData(i));
        }
    }
    if (ComboList* parts = PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST)) {
        for (int i = 0; i < parts->GetCount(); ++i) {
            delete static_cast<PartEntry*>(parts->GetItemData(i));
        }
    }
}

// nullptr when the control is not a ComboList.
ComboList* CMainDlg::PageList(int page, int id) const
{
    return qobject_cast<ComboList*>(m_tabCtrl->GetPageItem(page, id));
}
