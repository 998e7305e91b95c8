/*
 * Covers how a job is described, how the ledger follows the one job under way, and the questions
 * and part choice that come before a job. The records come from Job(), and the ledger tests give
 * each one a number from TakeNumber() before passing it to Started(). Finish() then has to match
 * that number, or come without one, for the job to end.
 */
#include "jobs/job_ledger.h"
#include "jobs/job_record.h"
#include "operations/job_questions.h"
#include "operations/stand_in_part.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace {

using Operation = JobRecord::Operation;

// Gives each record the same part, programmer and port, so that the expected texts can name the
// ATmega328P throughout. The number is not set here; a test that uses the ledger takes one from
// it.
JobRecord Job(Operation operation, std::string memory, std::string file, bool resultFile = false)
{
    JobRecord job;
    job.page = PAGE_PROGRAMMING;
    job.operation = operation;
    job.memory = std::move(memory);
    job.file = std::move(file);
    job.resultFile = resultFile;
    job.part = "ATmega328P";
    job.programmer = "arduino";
    job.port = "/dev/ttyACM0";
    return job;
}

TEST(JobRecord, DescribesWhatTheJobDoesToWhichFileAndPart)
{
    // In operation, memory and file this is a plain read of the signature. The detection flag
    // alone changes the description, which then names no part, as the part is what is being looked
    // for.
    JobRecord detection = Job(Operation::Read, "signature", "/k/signature.raw", true);
    detection.detection = true;
    // Known memories are put in words, such as "hfuse" as the high fuse byte, and one without
    // wording, such as "usersig", is quoted by its own name. A fuse write without a file simply
    // leaves the file out.
    const std::pair<JobRecord, const char*> cases[] = {
        {Job(Operation::Write, "flash", "blink.hex"),
         "writing \"blink.hex\" into the flash of the ATmega328P"},
        {Job(Operation::Read, "eeprom", "EEPROM_Read.hex"),
         "reading the EEPROM of the ATmega328P into \"EEPROM_Read.hex\""},
        {Job(Operation::Verify, "flash", "a b.hex"),
         "verifying the flash of the ATmega328P against \"a b.hex\""},
        {Job(Operation::Erase, "", ""), "erasing the ATmega328P"},
        {Job(Operation::Restore, "", "/home/ann/korvel-backups/m328p"),
         "restoring \"/home/ann/korvel-backups/m328p\" to the ATmega328P"},
        {Job(Operation::Write, "hfuse", ""), "writing the high fuse byte of the ATmega328P"},
        // Korvel's own result file is no business of the user's.
        {Job(Operation::Read, "lock", "/k/lock_bits.raw", true),
         "reading the lock bits of the ATmega328P"},
        {Job(Operation::Read, "calibration", "/k/cal_bits.raw", true),
         "reading the calibration bytes of the ATmega328P"},
        {Job(Operation::Read, "usersig", "/k/x.raw", true),
         "reading the memory \"usersig\" of the ATmega328P"},
        {detection, "reading the chip's signature to detect the part"},
        {Job(Operation::Backup, "", "/home/ann/korvel-backups/ATmega328P-20261218-064512"),
         "backing up the ATmega328P into "
         "\"/home/ann/korvel-backups/ATmega328P-20261218-064512\""},
    };
    for (const auto& [job, expected] : cases) {
        EXPECT_EQ(job.Describe(), expected);
    }
}

TEST(JobLedger, ANoticeEndsOnlyTheJobUnderWay)
{
    JobLedger ledger;
    EXPECT_EQ(ledger.Current(), nullptr);
    EXPECT_FALSE(ledger.Finish(std::nullopt, std::nullopt)) << "nothing under way";

    JobRecord first = Job(Operation::Write, "flash", "a.hex");
    // The ledger only hands out the number, and the caller has to store it in the record before
    // Started(). Counting begins at 1.
    first.number = ledger.TakeNumber();
    JobRecord second = Job(Operation::Read, "lock", "/k/lock_bits.raw", true);
    second.number = ledger.TakeNumber();
    EXPECT_EQ(first.number, 1u);
    EXPECT_EQ(second.number, 2u);

    ledger.Started(first);
    ledger.Started(second); // replaces the first, whose window went with it
    ASSERT_NE(ledger.Current(), nullptr);
    EXPECT_EQ(ledger.Current()->number, 2u);

    // Job 2 is under way, so notices for 1 and 7 match nothing. They must change neither the
    // current job nor the last status, or a late notice would end the wrong job.
    EXPECT_FALSE(ledger.Finish(1u, 0)) << "the replaced job's notice";
    EXPECT_FALSE(ledger.Finish(7u, 0)) << "a job never started";
    EXPECT_FALSE(ledger.LastExitStatus());
    ASSERT_NE(ledger.Current(), nullptr);

    // A match hands back the finished record and clears the current job. The status 1 is kept
    // although it means failure.
    const auto finished = ledger.Finish(2u, 1);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->memory, "lock");
    EXPECT_EQ(ledger.Current(), nullptr);
    EXPECT_EQ(ledger.LastExitStatus(), 1);
    ASSERT_TRUE(ledger.LastFinished());
    EXPECT_EQ(ledger.LastFinished()->number, 2u);
    // Nothing is under way any more, so the repeated notice is dropped and its status 0 does not
    // replace the 1 already kept.
    EXPECT_FALSE(ledger.Finish(2u, 0)) << "a second notice of the same job";
    EXPECT_EQ(ledger.LastExitStatus(), 1);
}

TEST(JobLedger, ANoticeWithoutNumberEndsTheJobUnderWayWithoutStatus)
{
    JobLedger ledger;
    JobRecord job = Job(Operation::Erase, "", "");
    job.number = ledger.TakeNumber();
    ledger.Started(job);
    // Without a number the notice is taken to mean whichever job is current. The job ends, but as
    // no status came with it the last status stays empty, which is not the same as 0.
    const auto finished = ledger.Finish(std::nullopt, std::nullopt);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->number, 1u);
    EXPECT_FALSE(ledger.LastExitStatus());
    EXPECT_EQ(ledger.Current(), nullptr);
    // A job that never started keeps its number: the next is another.
    EXPECT_EQ(ledger.TakeNumber(), 2u);
    EXPECT_EQ(ledger.TakeNumber(), 3u);
}

TEST(JobQuestions, NameTheRunningJobAndThePart)
{
    // The second argument picks the closing line: false asks about starting the new job, true
    // about closing Korvel. The warning of a half written chip depends on the operation instead.
    const std::string write =
        JobRunningQuestion(Job(Operation::Write, "flash", "blink.hex"), false);
    EXPECT_EQ(write, "avrdude is still writing \"blink.hex\" into the flash of the ATmega328P.\n\n"
                     "Stopping it now can leave the chip half written.\n\n"
                     "Stop it and start the new job?");
    const std::string read =
        JobRunningQuestion(Job(Operation::Read, "lock", "/k/lock_bits.raw", true), true);
    EXPECT_EQ(read, "avrdude is still reading the lock bits of the ATmega328P.\n\n"
                    "Stop it and close Korvel?");
    // Erasing and restoring change the chip just as writing does, so they carry the warning that
    // the read above lacks.
    EXPECT_NE(JobRunningQuestion(Job(Operation::Erase, "", ""), true).find("half written"),
              std::string::npos);
    EXPECT_NE(
        JobRunningQuestion(Job(Operation::Restore, "", "/b/m328p"), true).find("half written"),
        std::string::npos);

    // The second argument tells whether the part has an EEPROM. With false the sentence about
    // EEPROM and EESAVE is dropped, as there is nothing for the fuse to keep.
    EXPECT_EQ(EraseQuestion("ATtiny85", true),
              "Erase the ATtiny85?\n\nAll of its flash is lost, and all of its EEPROM too unless "
              "its EESAVE fuse keeps it. This cannot be undone.");
    EXPECT_EQ(EraseQuestion("ATtiny10", false),
              "Erase the ATtiny10?\n\nAll of its flash is lost. This cannot be undone.");
}

TEST(StandInPart, SharesAModeWithTheProgrammerAndHasASignature)
{
    // In list order: a part without modes, an SPM-only part, an ISP part
    // without a signature, an ISP part, a UPDI part.
    const std::vector<std::string_view> modes{"", "PM_SPM", "PM_ISP|PM_HVPP",
                                              "PM_SPM | PM_ISP | PM_debugWIRE", "PM_UPDI"};
    // Runs parallel to the modes: entry i tells whether part i has a signature. Only entry 2 lacks
    // one.
    const std::vector<bool> signature{true, true, false, true, true};
    // The answer is the index of the first part that shares a mode and has a signature. "PM_ISP"
    // is shared by parts 2 and 3, but 2 has no signature, so 3 is chosen. "PM_PDI" is shared by
    // none and gives -1, and " | " holds no mode name, so it counts as no modes known.
    const std::pair<std::string_view, int> cases[] = {
        {"PM_TPI | PM_ISP", 3},
        {"PM_SPM", 1},
        {"PM_UPDI", 4},
        {"PM_ISP", 3},
        {"PM_PDI", -1},
        {"", 0}, // no modes known: the first readable part
        {" | ", 0},
    };
    for (const auto& [programmer, expected] : cases) {
        EXPECT_EQ(StandInPart(programmer, modes, signature), expected) << programmer;
    }
    // With no parts at all, or with only a part that lacks a signature, there is no index to give,
    // even when the programmer's modes are unknown.
    EXPECT_EQ(StandInPart("PM_ISP", {}, {}), -1);
    EXPECT_EQ(StandInPart("", {"PM_ISP"}, {false}), -1);
}

} // namespace
