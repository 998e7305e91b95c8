/*
 * Turns a click on a page's control into the operation behind it. OnPageClick finds the clicked
 * handle in kOperations and calls that row's handler. The handlers that run avrdude take a job
 * record from TakeJob, stop if there is none, settle and check the file or bits, and hand the
 * record with its arguments to RunAvrdude. Lock, fuse and calibration jobs then show a pending
 * text in their page's label, but only after RunAvrdude has returned true.
 */
#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "operations/bit_codec.h"
#include "operations/job_questions.h"
#include "operations/operation_arguments.h"
#include "operations/status_texts.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/posted_message.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>

#include <cstdio>
#include <optional>

namespace {

// The page belongs to the key because pages share control ids: IDC_BUTTON_1004 programs the flash
// on PAGE_PROGRAMMING but reads the lock bits on PAGE_LOCKBITS.
struct OperationRow
{
    int page;
    int id;
    void (CMainDlg::*run)();
};

// Matched in this order; the handle of the clicked control alone decides.
constexpr OperationRow kOperations[] = {
    {PAGE_PROGRAMMING, IDC_BUTTON_1003, &CMainDlg::OnChooseFlashFile},
    {PAGE_PROGRAMMING, IDC_EEPROM_BROWSE, &CMainDlg::OnChooseEepromFile},
    {PAGE_PROGRAMMING, IDC_BUTTON_1004, &CMainDlg::OnFlashProgram},
    {PAGE_PROGRAMMING, IDC_FLASH_READ, &CMainDlg::OnFlashRead},
    {PAGE_PROGRAMMING, IDC_FLASH_VERIFY, &CMainDlg::OnFlashVerify},
    {PAGE_PROGRAMMING, IDC_ERASE, &CMainDlg::OnErase},
    {PAGE_PROGRAMMING, IDC_EEPROM_PROGRAM, &CMainDlg::OnEepromProgram},
    {PAGE_PROGRAMMING, IDC_EEPROM_READ, &CMainDlg::OnEepromRead},
    {PAGE_PROGRAMMING, IDC_EEPROM_VERIFY, &CMainDlg::OnEepromVerify},
    {PAGE_LOCKBITS, IDC_BUTTON_1003, &CMainDlg::OnLockProgram},
    {PAGE_LOCKBITS, IDC_BUTTON_1004, &CMainDlg::OnLockRead},
    {PAGE_FUSEBITS, IDC_BUTTON_1003, &CMainDlg::OnFuseProgram},
    {PAGE_FUSEBITS, IDC_BUTTON_1004, &CMainDlg::OnFuseRead},
    {PAGE_CALIBRATION, IDC_BUTTON_1003, &CMainDlg::OnCalibrationProgram},
    {PAGE_CALIBRATION, IDC_BUTTON_1004, &CMainDlg::OnCalibrationRead},
    {PAGE_SETUP, IDC_PRESET_SAVE, &CMainDlg::OnSavePreset},
    {PAGE_SETUP, IDC_PRESET_DELETE, &CMainDlg::OnDeletePreset},
};

struct FuseRadio
{
    int id;
    const char* memory;
};

// A letter other than 'w' and 'v' counts as a read, so a further operation letter needs a case of
// its own here.
JobRecord::Operation OperationOf(char letter)
{
    return letter == 'w'   ? JobRecord::Operation::Write
           : letter == 'v' ? JobRecord::Operation::Verify
                           : JobRecord::Operation::Read;
}

// The order decides which memory FirstCheckedFuseMemory reports should more than one radio be
// checked: the first row wins.
constexpr FuseRadio kFuseRadios[] = {
    {IDC_RADIO_FUSE, "fuse"},
    {IDC_RADIO_EFUSE, "efuse"},
    {IDC_RADIO_HFUSE, "hfuse"},
    {IDC_RADIO_LFUSE, "lfuse"},
};

} // namespace

// Tests the tab control's handle first, then the rows in turn. A handle that matches nothing is
// ignored, and the result is 0 either way.
qintptr CMainDlg::OnPageClick(quintptr wParam, qintptr)
{
    if (wParam == WindowHandle(m_tabCtrl)) {
        // Before any lock, fuse or calibration write can be clicked, its page
        // has been chosen: the moment to learn, in the background, whether
        // the avrdude at hand still wants the safemode switch.
        m_avrdudeProbe.Start();
        return 0;
    }
    for (const OperationRow& row : kOperations) {
        if (wParam == WindowHandle(m_tabCtrl->GetPageItem(row.page, row.id))) {
            (this->*row.run)();
            break;
        }
    }
    return 0;
}

std::string CMainDlg::GetFormatLetter() const
{
    const ComboList* formats = PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    return FormatLetter(formats != nullptr ? formats->GetCurSel() : CB_ERR);
}

// Only fills the box; no job starts here. RunDataFileJob reads the box when a button is clicked,
// so a name typed by hand works as well as a chosen one. Leaving the dialog without a choice keeps
// the old text.
void CMainDlg::ChooseFile(const char* title, const char* filter, int box)
{
    const auto chosen =
        ChooseFileToOpen(this, QString::fromLatin1(title), QString::fromLatin1(filter));
    if (chosen) {
        SetItemText(PAGE_PROGRAMMING, box, ToBytes(*chosen));
    }
}

// The common path of the flash and EEPROM buttons. For a flash read with an empty box and the
// first format selected, the file becomes "Flash_Read.hex" and the arguments "-U
// flash:r:'Flash_Read.hex':i".
void CMainDlg::RunDataFileJob(const char* memory, char operation, int box, const char* defaultName)
{
    // Taken first: without a part or programmer nothing is asked and the box
    // stays as it is.
    auto job = TakeJob(PAGE_PROGRAMMING, OperationOf(operation), memory, {});
    if (!job) {
        return;
    }
    std::string file = ItemText(PAGE_PROGRAMMING, box);
    // Only the reads bring a default name. For a write or a verify defaultName is null, so an
    // empty box reaches AdmitDataFile as an empty name.
    const bool takeDefault = file.empty() && defaultName != nullptr;
    if (takeDefault) {
        file = defaultName;
    }
    // A "No" leaves the box as the user left it.
    if (!AdmitDataFile(memory, operation, file)) {
        return;
    }
    if (takeDefault) {
        SetItemText(PAGE_PROGRAMMING, box, file);
    }
    // The name was not settled when the job was taken, so the record gets it here, before it is
    // handed on.
    job->file = file;
    RunAvrdude(*job, DataFileArguments(memory, operation, file, GetFormatLetter()));
}

// Expects bits that have already passed CheckBitText, and a job whose memory is the one to write:
// the request takes its memory name from the record.
void CMainDlg::RunImmediateWrite(const PageOperations& page, const JobRecord& job,
                                 std::string_view bits)
{
    const std::string list = BitsToImmediate(bits);
    // A write that did not start must not leave a pending text, since the label is what tells that
    // an operation is waiting.
    if (RunAvrdude(job, ImmediateWriteArguments(SafemodeSwitch(), job.memory, list))) {
        SetItemText(page.page, IDC_INFO_LABEL, page.pendingWrite);
    }
}

// True only when the read has been started. OnLockRead and OnFuseRead rely on that to note a read,
// so each early return has to stay false.
bool CMainDlg::RunResultRead(const PageOperations& page, const char* memory)
{
    // The two are joined with nothing between them, so m_filesDir has to end in its separator.
    const std::string path = m_filesDir + std::string(page.resultFile);
    auto job = TakeJob(page.page, JobRecord::Operation::Read, memory, path);
    if (!job) {
        return false;
    }
    // Removed once the job is sure to start: an earlier read's result must
    // never pass for this one's.
    job->resultFile = true;
    if (!RunAvrdude(*job, ResultReadArguments(memory, path))) {
        return false;
    }
    SetItemText(page.page, IDC_INFO_LABEL, page.pendingRead);
    return true;
}

// Gives nullptr without a message when no radio is checked or none is there, which suits a
// refresh. CheckedFuseMemory is the variant for a click, which tells the user.
const char* CMainDlg::FirstCheckedFuseMemory() const
{
    // The radios as the refresh found them: this runs on every refresh too.
    for (const FuseRadio& radio : kFuseRadios) {
        // The array is indexed by the distance of the radio's id from IDC_RADIO_FUSE, so the ids
        // of kFuseRadios must not lie below that one nor run past the array's end.
        const QAbstractButton* button =
            m_refresh.fuseRadios[static_cast<std::size_t>(radio.id - IDC_RADIO_FUSE)];
        if (button != nullptr && button->isChecked()) {
            return radio.memory;
        }
    }
    return nullptr;
}

// Both fuse handlers call this before TakeJob, so that no job is taken while no fuse is selected.
const char* CMainDlg::CheckedFuseMemory()
{
    const char* memory = FirstCheckedFuseMemory();
    if (memory == nullptr) {
        MessageBox(this, QStringLiteral("You must select a fuse type to read"),
                   QStringLiteral("No Selection"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }
    return memory;
}

// Looks the byte up by the text shown in the part list, so that text has to match the names
// m_fuseNames knows. Without a part list the answer is nullptr.
const FuseByte* CMainDlg::ChosenPartFuseByte(const char* memory)
{
    const ComboList* parts = m_refresh.parts;
    return parts != nullptr ? m_fuseNames.Byte(ToBytes(parts->currentText()), memory) : nullptr;
}

void CMainDlg::OnChooseFlashFile()
{
    // The filter holds pairs of a label and a pattern, parted by bars and closed by two. On this
    // page IDC_BITS_EDIT is the flash file's box; on the lock, fuse and calibration pages the same
    // id holds the bit text.
    ChooseFile("Select a Flash File...", "All Files (*.*)|*.*|Intel Hex Files (*.hex)|*.hex||",
               IDC_BITS_EDIT);
}

void CMainDlg::OnChooseEepromFile()
{
    ChooseFile("Select an EEPROM File...", "All Files (*.*)|*.*|EEPROM Files (*.eep)|*.eep||",
               IDC_EEPROM_FILE);
}

void CMainDlg::OnFlashProgram()
{
    RunDataFileJob("flash", 'w', IDC_BITS_EDIT, nullptr);
}

void CMainDlg::OnFlashRead()
{
    RunDataFileJob("flash", 'r', IDC_BITS_EDIT, "Flash_Read.hex");
}

void CMainDlg::OnFlashVerify()
{
    RunDataFileJob("flash", 'v', IDC_BITS_EDIT, nullptr);
}

void CMainDlg::OnErase()
{
    const auto job = TakeJob(PAGE_PROGRAMMING, JobRecord::Operation::Erase, {}, {});
    if (!job) {
        return;
    }
    const PartEntry* part = ChosenPart();
    // Without a part entry the EEPROM's size is unknown, and the question is put as for a chip
    // that has one.
    const std::string question = EraseQuestion(job->part, part == nullptr || part->eepromSize > 0);
    // "No" is the default button, and any answer but "Yes" leaves the chip alone.
    if (MessageBox(this, FromBytes(question), QStringLiteral("Erase Chip"),
                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) {
        RunAvrdude(*job, "-e");
    }
}

void CMainDlg::OnEepromProgram()
{
    RunDataFileJob("eeprom", 'w', IDC_EEPROM_FILE, nullptr);
}

void CMainDlg::OnEepromRead()
{
    RunDataFileJob("eeprom", 'r', IDC_EEPROM_FILE, "EEPROM_Read.hex");
}

void CMainDlg::OnEepromVerify()
{
    RunDataFileJob("eeprom", 'v', IDC_EEPROM_FILE, nullptr);
}

void CMainDlg::OnLockProgram()
{
    const auto job = TakeJob(PAGE_LOCKBITS, JobRecord::Operation::Write, "lock", {});
    const std::string bits = ItemText(PAGE_LOCKBITS, IDC_BITS_EDIT);
    // The order matters: job is tested before job->part is read, and the question comes up only
    // for bits that passed the check. The same text is then asked about and written.
    if (job && CheckBitText(bits, 1) && ConfirmLockWrite(job->part, ChosenProgrammer(), bits)) {
        RunImmediateWrite(kLockBitsPage, *job, bits);
    }
}

void CMainDlg::OnLockRead()
{
    // Noted once the read runs: a read that never starts leaves no trace.
    if (RunResultRead(kLockBitsPage, "lock")) {
        NoteLockRead();
    }
}

void CMainDlg::OnFuseProgram()
{
    // The name is fetched once and used for the job, the question and the write, so a radio
    // changed while the question is open does not redirect the write.
    const char* memory = CheckedFuseMemory();
    if (memory == nullptr) {
        return;
    }
    // The text asked about is the text written, whatever a job's notice
    // does to the box while the question is open.
    const std::string bits = ItemText(PAGE_FUSEBITS, IDC_BITS_EDIT);
    // So is the part: the question and the write concern the one taken here.
    const auto job = TakeJob(PAGE_FUSEBITS, JobRecord::Operation::Write, memory, {});
    if (job && CheckBitText(bits, 1) &&
        ConfirmFuseWrite(job->part, ChosenProgrammer(), memory, bits)) {
        RunImmediateWrite(kFuseBitsPage, *job, bits);
    }
}

void CMainDlg::OnFuseRead()
{
    // A null memory ends the condition before RunResultRead, and CheckedFuseMemory has told the
    // user by then.
    if (const char* memory = CheckedFuseMemory(); memory && RunResultRead(kFuseBitsPage, memory)) {
        NoteFuseRead(memory);
    }
}

void CMainDlg::OnCalibrationProgram()
{
    const auto job = TakeJob(PAGE_CALIBRATION, JobRecord::Operation::Write, "calibration", {});
    const std::string bits = ItemText(PAGE_CALIBRATION, IDC_BITS_EDIT);
    const PartEntry* part = ChosenPart();
    // Lock and fuse pass 1 here; calibration passes the part's own hasCalibration, or 0 when there
    // is no part entry.
    if (job && CheckBitText(bits, part != nullptr ? part->hasCalibration : 0)) {
        RunImmediateWrite(kCalibrationPage, *job, bits);
    }
}

void CMainDlg::OnCalibrationRead()
{
    // The result is dropped because, unlike for the lock and the fuses, no note of the read is
    // kept here.
    RunResultRead(kCalibrationPage, "calibration");
}
