#pragma once

#include "operations/backup_check.h"

#include <QString>

#include <string>

class CMainDlg;
struct JobRecord;
struct ProgrammerEntry;

// The window menu's "Restore Chip...": a backup folder written back into the
// chosen part in one avrdude job. The folder is checked first, its fuse and
// lock bytes pass the questions a write from their pages asks, and one
// question lists everything the job writes; any fault or No runs nothing.
class ChipRestore
{
public:
    explicit ChipRestore(CMainDlg& window) : m_window(window) {}

    // Takes the job, asks for the folder, and restores it.
    void Run();

    // The folder the chooser opens in: ~/korvel-backups when there is one,
    // else the home folder.
    static QString StartFolder();

private:
    // The risky fuse and lock writes, each asked about as on its page. True
    // when every one may run.
    bool ConfirmBytes(const JobRecord& job, const ProgrammerEntry* programmer,
                      const BackupCheck& check);
    void ShowError(const std::string& text);

    CMainDlg& m_window;
};
