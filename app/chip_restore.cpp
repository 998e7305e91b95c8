/*
 * Restores a backup folder to the chosen part. Run narrows things down step by step: the job and
 * part, the folder, the folder check, the bootloader check, the byte questions, and one last
 * question. Each step can end it, and avrdude is started only in the last line, so a refusal at
 * any point leaves the chip untouched.
 */
#include "app/chip_restore.h"

#include "app/main_dlg.h"
#include "operations/backup_plan.h"
#include "operations/bit_codec.h"
#include "operations/restore_plan.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QDir>

void ChipRestore::Run()
{
    // Taken at the click: what is asked about and written is the part and
    // programmer chosen now, whatever a job's notice selects meanwhile.
    auto job = m_window.TakeJob(PAGE_PROGRAMMING, JobRecord::Operation::Restore, {}, {});
    // Fetched together with the job, before the folder chooser opens, so that later steps use
    // these pointers and do not ask the window again.
    const PartEntry* part = m_window.ChosenPart();
    const ProgrammerEntry* programmer = m_window.ChosenProgrammer();
    // A missing programmer does not stop the run here; the checks below are given the null pointer
    // or treat it as no bootloader.
    if (!job || part == nullptr) {
        return;
    }
    const auto chosen =
        ChooseFolder(&m_window, QStringLiteral("Select a Backup Folder..."), StartFolder());
    if (!chosen) {
        return;
    }
    const std::string folder = BackupFolderName(ToBytes(*chosen));
    const BackupCheck check = CheckBackupFolder(folder, *part);
    if (!check.Usable()) {
        ShowError(RestoreRefusal(folder, check.fault));
        return;
    }
    // Depends on both the folder's contents and the programmer, so it comes after the folder check
    // and before the user is asked anything.
    const std::string bootloaderFault =
        BootloaderRestoreFault(check, programmer != nullptr && programmer->bootloader);
    if (!bootloaderFault.empty()) {
        ShowError(RestoreRefusal(folder, bootloaderFault));
        return;
    }
    if (!ConfirmBytes(*job, programmer, check)) {
        return;
    }
    const std::string question = RestoreQuestion(folder, job->part, job->programmer, check);
    if (MessageBox(&m_window, FromBytes(question), QStringLiteral("Restore Chip"),
                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    // Recorded only now that the restore is agreed; the job names the folder as its file, not the
    // single files in it.
    job->file = folder;
    // Every memory is read back after it is written, whatever the Verify box
    // says: a restore that may have failed is no restore.
    job->verify = true;
    m_window.RunAvrdude(*job, RestoreArguments(m_window.SafemodeSwitch(), check.writes));
}

QString ChipRestore::StartFolder()
{
    const QDir home = QDir::home();
    const QString backups = home.filePath(QString::fromLatin1(kBackupsFolderName));
    // Falls back to home when the backups folder does not exist, so the chooser starts in a folder
    // that is there.
    return QDir(backups).exists() ? backups : home.path();
}

bool ChipRestore::ConfirmBytes(const JobRecord& job, const ProgrammerEntry* programmer,
                               const BackupCheck& check)
{
    for (const RestoreWrite& write : check.writes) {
        // Only entries of format 'r' hold a single byte to confirm; the others are covered by the
        // final question in Run.
        if (write.memory->format != 'r') {
            continue;
        }
        const std::string bits = BytesToBits(std::string(1, static_cast<char>(write.value)));
        // A string of its own, because the fuse question below is passed a C string.
        const std::string memory(write.memory->memory);
        const bool allowed =
            memory == "lock"
                ? m_window.ConfirmLockWrite(job.part, programmer, bits)
                : m_window.ConfirmFuseWrite(job.part, programmer, memory.c_str(), bits);
        if (!allowed) {
            // One No ends the whole restore, including writes already agreed to, as none has run
            // yet.
            return false;
        }
    }
    return true;
}

void ChipRestore::ShowError(const std::string& text)
{
    MessageBox(&m_window, FromBytes(text), QStringLiteral("Error"), MB_ICONERROR);
}
