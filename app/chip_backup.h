#pragma once

#include "jobs/job_record.h"
#include "operations/backup_plan.h"

#include <QObject>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class QWidget;

// "Back Up Chip...": asks for the folder, makes it ready, and once the job
// that read the chip into it has ended, checks that every file is there
// and writes the folder's manifest. The job itself runs as any other, by
// the main window.
class ChipBackup : public QObject
{
public:
    // Its dialogs and boxes are modal to `owner`.
    explicit ChipBackup(QWidget* owner);

    // Asks for the folder to read `plan` of the part described `part` into,
    // suggesting one under the home folder named after the part and the
    // time. Makes it when missing; asks before replacing files an earlier
    // backup left there. The folder as a path from the root, or nullopt
    // when nothing is to run (cancelled, answered No, or the folder could
    // not be made, which an "Error" box says).
    std::optional<std::string> AskFolder(const std::string& part, const BackupPlan& plan);

    // Right before the job starts: removes the files of an earlier backup
    // from the folder last asked for, so that none of them can pass for
    // this job's.
    void RemoveEarlierFiles();

    // The job `number` reads the plan last asked for into its folder.
    void Started(std::uint32_t number);

    // The status line for the backup job `job`, ended with avrdude's
    // `exitStatus`: after a good end, every file must be there, and the
    // manifest is written (whole or not at all) with `avrdudeVersion`.
    // Empty when `job` is not the backup under way.
    std::string Finish(const JobRecord& job, std::optional<int> exitStatus,
                       const std::string& avrdudeVersion);

private:
    struct Backup
    {
        std::uint32_t number = 0;
        std::string folder;
        BackupPlan plan;
        std::tm started{};
    };

    bool MakeFolder(const std::string& folder);
    // The files of `plan`, and the manifest, that `folder` holds already.
    static std::vector<std::string> EarlierFiles(const std::string& folder, const BackupPlan& plan);
    std::string WriteManifest(const Backup& backup, const JobRecord& job,
                              const std::string& avrdudeVersion);

    QWidget* m_owner;
    std::optional<Backup> m_asked;
    std::optional<Backup> m_running;
};
