/*
 * Pins the exact wording of the lines that tell how a job is going and how it ended. Most tests
 * build a JobRecord with Job() and compare the text made from it, together with an optional exit
 * status, to a literal. The status decides between success, failure with a number and failure
 * without one, while the operation, memory, file and verify flag choose the words.
 */
#include "operations/job_outcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Operation = JobRecord::Operation;

// Sets only the fields most texts depend on. The part is left out, so a test whose text names the
// part has to set it afterwards.
JobRecord Job(Operation operation, std::string memory, std::string file, bool verify = true)
{
    JobRecord job;
    job.operation = operation;
    job.memory = std::move(memory);
    job.file = std::move(file);
    job.verify = verify;
    return job;
}

// One row of a table: an empty status stands for a job whose end was told without an exit status,
// which is not the same as status 0.
struct OutcomeCase
{
    JobRecord job;
    std::optional<int> status;
    const char* text;
};

TEST(JobOutcome, SaysWhatASuccessfulJobDidAndWhichFileARead)
{
    // The memory is given in lower case and comes out as "Flash" or "EEPROM". With verify false
    // the write loses "and verified". Erase, Backup and Restore pass no memory, and their texts
    // speak of the chip.
    const OutcomeCase cases[] = {
        {Job(Operation::Write, "flash", "blink.hex"), 0, " Flash written and verified"},
        {Job(Operation::Write, "flash", "blink.hex", false), 0, " Flash written"},
        {Job(Operation::Write, "eeprom", "data.eep"), 0, " EEPROM written and verified"},
        {Job(Operation::Read, "eeprom", "EEPROM_Read.hex"), 0,
         " EEPROM read into \"EEPROM_Read.hex\""},
        // A file from a folder is named without it, so that the line fits.
        {Job(Operation::Read, "flash", "/home/ann/fw/dump.hex"), 0,
         " Flash read into \"dump.hex\""},
        {Job(Operation::Verify, "flash", "blink.hex"), 0, " Flash verified"},
        {Job(Operation::Erase, "", ""), 0, " Chip erased"},
        // A backup folder is named whole: its last part alone is a date.
        {Job(Operation::Backup, "", "/home/ann/korvel-backups/t85-20261218-064512"), 0,
         " Chip backed up into \"/home/ann/korvel-backups/t85-20261218-064512\""},
        {Job(Operation::Restore, "", "/home/ann/korvel-backups/t85-20261218-064512"), 0,
         " Chip restored from \"/home/ann/korvel-backups/t85-20261218-064512\""},
    };
    for (const OutcomeCase& c : cases) {
        // The rows have no names, so the expected text is also printed on a mismatch to show which
        // one failed.
        EXPECT_EQ(JobOutcomeText(c.job, c.status), c.text) << c.text;
    }
}

TEST(JobOutcome, AFailureNamesTheExitStatusAndTheCommandWindow)
{
    // The failure text starts with the memory and the operation, or with the operation alone where
    // there is no memory: "Flash write failed" but "Erase failed". The file is left out in each
    // row, and any status but 0 is quoted as it came.
    const OutcomeCase cases[] = {
        {Job(Operation::Write, "flash", "blink.hex"), 1,
         " Flash write failed: exit status 1, see the command window"},
        {Job(Operation::Read, "eeprom", "e.hex"), 2,
         " EEPROM read failed: exit status 2, see the command window"},
        {Job(Operation::Verify, "flash", "blink.hex"), 1,
         " Flash verify failed: exit status 1, see the command window"},
        {Job(Operation::Erase, "", ""), 255,
         " Erase failed: exit status 255, see the command window"},
        {Job(Operation::Backup, "", "/b/t85"), 1,
         " Backup failed: exit status 1, see the command window"},
        {Job(Operation::Restore, "", "/b/t85"), 1,
         " Restore failed: exit status 1, see the command window"},
        // Killed by a signal, the shell reports 128 + its number.
        {Job(Operation::Write, "flash", "blink.hex"), 130,
         " Flash write failed: exit status 130, see the command window"},
        // A notice without a status proves nothing was written.
        {Job(Operation::Write, "flash", "blink.hex"), std::nullopt,
         " Flash write failed: no exit status, see the command window"},
    };
    for (const OutcomeCase& c : cases) {
        EXPECT_EQ(JobOutcomeText(c.job, c.status), c.text) << c.text;
    }
}

TEST(JobOutcome, PendingTextsNameTheMemoryAndFile)
{
    // Write, Read and Verify shorten a path to its last part while the job is pending too, so
    // "/x/blink.hex" shows as "blink.hex".
    EXPECT_EQ(PendingJobText(Job(Operation::Write, "flash", "/x/blink.hex")),
              " Writing \"blink.hex\" into the Flash...");
    EXPECT_EQ(PendingJobText(Job(Operation::Read, "eeprom", "e.hex")),
              " Reading the EEPROM into \"e.hex\"...");
    EXPECT_EQ(PendingJobText(Job(Operation::Verify, "flash", "b.hex")),
              " Verifying the Flash against \"b.hex\"...");
    EXPECT_EQ(PendingJobText(Job(Operation::Erase, "", "")), " Erasing the chip...");
    // The pending text of a backup names the part as well as the whole folder, hence the extra
    // field. The restore below needs it for the same reason.
    JobRecord backup = Job(Operation::Backup, "", "/home/ann/korvel-backups/t85-20261218-064512");
    backup.part = "ATtiny85";
    EXPECT_EQ(PendingJobText(backup), " Backing up the ATtiny85 into "
                                      "\"/home/ann/korvel-backups/t85-20261218-064512\"...");
    // This failure is about a file and not about a status, so it takes only the file's name and
    // sends nobody to the command window.
    EXPECT_EQ(BackupFileMissingText("lock.raw"), " Backup failed: \"lock.raw\" was not written");
    JobRecord restore = Job(Operation::Restore, "", "/home/ann/korvel-backups/m328p-1");
    restore.part = "ATmega328P";
    EXPECT_EQ(PendingJobText(restore),
              " Restoring \"/home/ann/korvel-backups/m328p-1\" to the ATmega328P...");
}

TEST(JobOutcome, LastExitStatusLineOnlyOnceAJobHasFinished)
{
    // The flag tells whether a job has finished at all. An empty status therefore gives no line
    // while the flag is false, but "unknown" once it is true.
    EXPECT_EQ(LastExitStatusLine(false, std::nullopt), "");
    EXPECT_EQ(LastExitStatusLine(true, 0), "Last job: avrdude exited with status 0 (success)");
    EXPECT_EQ(LastExitStatusLine(true, 1), "Last job: avrdude exited with status 1 (failed)");
    EXPECT_EQ(LastExitStatusLine(true, std::nullopt), "Last job: avrdude's exit status unknown");
}

} // namespace
