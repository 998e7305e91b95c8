/*
 * Words the state of a programming job: PendingJobText while it runs, JobOutcomeText once it has
 * ended, and LastExitStatusLine for a tooltip. The texts are built from the JobRecord and the exit
 * status alone, with no state kept between calls. The status-line texts start with a blank, as
 * kProgrammingReady does, while the tooltip line does not.
 */
#include "operations/job_outcome.h"

namespace {

// "flash" -> "Flash", "eeprom" -> "EEPROM"; any other memory as avrdude
// names it.
std::string MemoryTitle(const std::string& memory)
{
    if (memory == "flash") {
        return "Flash";
    }
    if (memory == "eeprom") {
        return "EEPROM";
    }
    return memory;
}

std::string Quoted(const std::string& file)
{
    return "\"" + file + "\"";
}

// The file as the user named it in the box, without its folder, so that the
// line stays short.
std::string ShortName(const std::string& file)
{
    // Only '/' separates folders: "/home/me/blink.hex" gives "blink.hex", and a name without one
    // is returned whole.
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// What failed, for the status line: "Flash write", "Erase", "Backup".
std::string FailedJobName(const JobRecord& job, const std::string& memory)
{
    // There is no default case, so a compiler that checks enum switches can point out an operation
    // added later. Erase leaves the switch for the return below, which gives every path a result.
    switch (job.operation) {
    case JobRecord::Operation::Write:
        return memory + " write";
    case JobRecord::Operation::Read:
        return memory + " read";
    case JobRecord::Operation::Verify:
        return memory + " verify";
    case JobRecord::Operation::Backup:
        return "Backup";
    case JobRecord::Operation::Restore:
        return "Restore";
    case JobRecord::Operation::Erase:
        break;
    }
    return "Erase";
}

} // namespace

// The operation decides which fields matter: a write, read or verify uses memory and file, a
// backup or restore uses part and file, and an erase uses neither.
std::string PendingJobText(const JobRecord& job)
{
    const std::string memory = MemoryTitle(job.memory);
    const std::string file = Quoted(ShortName(job.file));
    switch (job.operation) {
    case JobRecord::Operation::Write:
        return " Writing " + file + " into the " + memory + "...";
    case JobRecord::Operation::Read:
        return " Reading the " + memory + " into " + file + "...";
    case JobRecord::Operation::Verify:
        return " Verifying the " + memory + " against " + file + "...";
    case JobRecord::Operation::Backup:
        // The whole folder: its last part alone is a date.
        return " Backing up the " + job.part + " into " + Quoted(job.file) + "...";
    case JobRecord::Operation::Restore:
        // The path is given whole, as for a backup, since the last part alone would not tell which
        // backup it is.
        return " Restoring " + Quoted(job.file) + " to the " + job.part + "...";
    case JobRecord::Operation::Erase:
        break;
    }
    return " Erasing the chip...";
}

std::string JobOutcomeText(const JobRecord& job, std::optional<int> exitStatus)
{
    const std::string memory = MemoryTitle(job.memory);
    // An optional without a value is not equal to 0, so an unknown status takes the failure path
    // together with 1 or -1.
    if (exitStatus != 0) {
        const std::string what = FailedJobName(job, memory);
        // The value is read only when there is one; a job that ended without a status says so
        // instead of showing a made-up number.
        const std::string status = exitStatus ? "exit status " + std::to_string(*exitStatus)
                                              : std::string("no exit status");
        return " " + what + " failed: " + status + ", see the command window";
    }
    switch (job.operation) {
    case JobRecord::Operation::Write:
        // Verification is claimed only if the job asked for it, as status 0 alone does not tell
        // whether the write was checked.
        return " " + memory + (job.verify ? " written and verified" : " written");
    case JobRecord::Operation::Read:
        return " " + memory + " read into " + Quoted(ShortName(job.file));
    case JobRecord::Operation::Verify:
        return " " + memory + " verified";
    case JobRecord::Operation::Backup:
        return " Chip backed up into " + Quoted(job.file);
    case JobRecord::Operation::Restore:
        return " Chip restored from " + Quoted(job.file);
    case JobRecord::Operation::Erase:
        break;
    }
    return " Chip erased";
}

// Used when the exit status says success but a file is absent, a case that JobOutcomeText cannot
// see.
std::string BackupFileMissingText(const std::string& file)
{
    return " Backup failed: " + Quoted(file) + " was not written";
}

std::string LastExitStatusLine(bool anyJobFinished, std::optional<int> exitStatus)
{
    // Tested first, because an empty status would otherwise read as a finished job whose status is
    // unknown.
    if (!anyJobFinished) {
        return {};
    }
    if (!exitStatus) {
        return "Last job: avrdude's exit status unknown";
    }
    return "Last job: avrdude exited with status " + std::to_string(*exitStatus) +
           (*exitStatus == 0 ? " (success)" : " (failed)");
}
