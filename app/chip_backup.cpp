/*
 * Carries a chip backup from the folder question to the manifest. AskFolder leaves the agreed
 * folder and plan in m_asked, RemoveEarlierFiles clears that folder, and Started moves the entry
 * to m_running under the job's number. Finish matches the ended job by that number and, after exit
 * status 0, has WriteManifest hash the files and write the manifest. The calls must come in this
 * order, as each works on what the one before left behind.
 */
#include "app/chip_backup.h"

#include "app/backup_folder_dlg.h"
#include "operations/backup_manifest_writer.h"
#include "operations/backup_questions.h"
#include "operations/job_outcome.h"
#include "platform/delete_file.h"
#include "platform/file_contents.h"
#include "platform/hashed_file.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "platform/whole_file_write.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// As a shell user means it: "~" is the home folder, and a folder not given
// from the root lies in the home folder; "." and ".." parts and a trailing
// "/" go.
std::string FromRoot(const QString& typed)
{
    QString path = typed;
    // Only a bare "~" or a leading "~/" is expanded; "~name" counts as an ordinary folder name
    // under home. With home /home/u, "chips/../old/" becomes /home/u/old.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    return ToBytes(QDir::cleanPath(QDir::home().absoluteFilePath(path)));
}

void ShowError(QWidget* owner, const std::string& text)
{
    MessageBox(owner, FromBytes(text), QStringLiteral("Error"), MB_ICONERROR | MB_TOPMOST);
}

} // namespace

ChipBackup::ChipBackup(QWidget* owner) : QObject(owner), m_owner(owner) {}

std::optional<std::string> ChipBackup::AskFolder(const std::string& part, const BackupPlan& plan)
{
    // Dropped first, so that after a cancel or a fault RemoveEarlierFiles and Started find nothing
    // and cannot act on a previous answer.
    m_asked.reset();
    // Taken once, so the time in the suggested folder name and the date in the manifest agree.
    const std::tm now = LocalNow();
    BackupFolderDlg dialog(m_owner,
                           FromBytes(DefaultBackupFolder(ToBytes(QDir::homePath()), part, now)));
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const std::string typed = ToBytes(dialog.Folder());
    // The text is checked as typed, before FromRoot turns it into a full path under home.
    if (const std::string fault = BackupFolderFault(typed); !fault.empty()) {
        ShowError(m_owner, fault + ". Nothing was run.");
        return std::nullopt;
    }
    const std::string folder = FromRoot(dialog.Folder());
    if (!MakeFolder(folder)) {
        return std::nullopt;
    }
    if (const auto earlier = EarlierFiles(folder, plan); !earlier.empty()) {
        const std::string question = BackupReplaceQuestion(folder, part, earlier);
        // No is the default button, so a stray Return replaces nothing.
        if (MessageBox(m_owner, FromBytes(question), QStringLiteral("Replace Backup"),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            return std::nullopt;
        }
    }
    // The number 0 is filled in by Started, once the job has one.
    m_asked = Backup{0, folder, plan, now};
    return folder;
}

bool ChipBackup::MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing path that is not a folder is turned into an error here, so that it too reaches
    // the error box below.
    if (!error && !std::filesystem::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        ShowError(m_owner, BackupFolderError(folder, error.message()));
        return false;
    }
    return true;
}

std::vector<std::string> ChipBackup::EarlierFiles(const std::string& folder, const BackupPlan& plan)
{
    std::vector<std::string> names;
    for (const BackupMemory& memory : plan.memories) {
        names.push_back(memory.file);
    }
    names.emplace_back(kBackupManifestName);
    std::vector<std::string> found;
    for (const std::string& name : names) {
        std::error_code error;
        // Looks at the name itself without following a link, so a link whose target is gone still
        // counts as an earlier file.
        if (std::filesystem::exists(std::filesystem::symlink_status(folder + "/" + name, error))) {
            found.push_back(name);
        }
    }
    return found;
}

void ChipBackup::RemoveEarlierFiles()
{
    if (!m_asked) {
        return;
    }
    // The manifest first: a folder is never left with a manifest whose
    // files are gone.
    DeleteFile(m_asked->folder + "/" + kBackupManifestName);
    for (const BackupMemory& memory : m_asked->plan.memories) {
        DeleteFile(m_asked->folder + "/" + memory.file);
    }
}

void ChipBackup::Started(std::uint32_t number)
{
    if (m_asked) {
        m_running = std::move(m_asked);
        m_running->number = number;
        // Moving out of an optional leaves it holding a moved-from value, so it is emptied
        // explicitly; otherwise the next Started would take that value for a new backup.
        m_asked.reset();
    }
}

std::string ChipBackup::Finish(const JobRecord& job, std::optional<int> exitStatus,
                               const std::string& avrdudeVersion)
{
    // Another job's end leaves the running backup in place for its own Finish.
    if (!m_running || m_running->number != job.number) {
        return {};
    }
    const Backup backup = std::move(*m_running);
    // Emptied before the outcome is known, so a backup is finished once, whether it went well or
    // not.
    m_running.reset();
    // An exit status that is absent also compares unequal to 0, so it counts as a failure and no
    // manifest is written.
    if (exitStatus != 0) {
        return JobOutcomeText(job, exitStatus);
    }
    return WriteManifest(backup, job, avrdudeVersion);
}

std::string ChipBackup::WriteManifest(const Backup& backup, const JobRecord& job,
                                      const std::string& avrdudeVersion)
{
    std::vector<BackupManifestFile> files;
    for (const BackupMemory& memory : backup.plan.memories) {
        const HashedFile digest =
            ReadHashedFile(backup.folder + "/" + memory.file,
                           static_cast<std::uint64_t>(kLargestDataFile), HashedBytes::Dropped);
        // The first file that cannot be read and hashed ends the work before any manifest is
        // written, so a manifest is written only when each planned file was hashed.
        if (!digest.fault.empty() || digest.sha256.empty()) {
            return BackupFileMissingText(memory.file);
        }
        files.push_back({memory.memory, memory.file, digest.size, digest.sha256});
    }
    const BackupManifestHead head{job.part,       job.programmer,      ManifestDate(backup.started),
                                  avrdudeVersion, backup.plan.leftOut, backup.plan.leftOutReason};
    const BackupManifestText manifest = ComposeBackupManifest(head, files);
    const std::string path = backup.folder + "/" + kBackupManifestName;
    std::string fault = manifest.fault;
    // A fault in composing the text skips the write, and both kinds of fault share the error box
    // below.
    if (fault.empty()) {
        fault = WriteFileWhole(path, manifest.text);
    }
    if (!fault.empty()) {
        ShowError(m_owner, "Cannot write \"" + path + "\": " + fault);
        // The status line then names the manifest as the missing file, although the memory files
        // were read.
        return BackupFileMissingText(kBackupManifestName);
    }
    return JobOutcomeText(job, 0);
}
