/*
 * Checks the text side of restoring a chip from a backup folder: the avrdude arguments, the
 * question put to the user, and the refusals. Write and WholeChip build a BackupCheck in memory,
 * so no files or chip are needed. Most tests take that complete backup and alter one aspect, such
 * as dropping writes or emptying the flash, then compare the resulting text. The order of the
 * writes matters, since both the arguments and the question follow it.
 */
#include "operations/restore_plan.h"

#include <gtest/gtest.h>

namespace {

// The memory name must be one FindManifestMemory knows, because its result is dereferenced at once
// to get the file name. For example, "flash" in /b gives the path /b/flash.hex.
RestoreWrite Write(std::string_view memory, const std::string& folder, std::uint64_t dataBytes,
                   std::uint8_t value)
{
    RestoreWrite write;
    write.memory = FindManifestMemory(memory);
    write.path = folder + "/" + std::string(write.memory->file);
    write.dataBytes = dataBytes;
    write.value = value;
    return write;
}

// Flash and EEPROM carry a byte count and a value of 0; the fuses and lock carry their value and a
// count of 0. Tests below rely on the positions: flash is writes[0], and the first two entries are
// the data memories.
BackupCheck WholeChip(const std::string& folder)
{
    BackupCheck check;
    check.manifest.part = "ATmega328P";
    check.manifest.programmer = "usbasp";
    check.manifest.date = "2026-12-18 06:45:12";
    check.manifest.avrdude = "7.1";
    check.writes = {Write("flash", folder, 28672, 0), Write("eeprom", folder, 1, 0),
                    Write("efuse", folder, 0, 0xFD),  Write("hfuse", folder, 0, 0xDE),
                    Write("lfuse", folder, 0, 0xFF),  Write("lock", folder, 0, 0xCF)};
    return check;
}

TEST(RestorePlan, WritesDataThenFusesThenTheLockEachFromItsFileInItsFormat)
{
    // Lock bits can bar later programming of an AVR, so they must be written last. The .hex files
    // take format letter i (Intel Hex), the .raw files r (raw binary).
    const std::string folder = "/home/ann/korvel-backups/m328p";
    EXPECT_EQ(RestoreArguments("", WholeChip(folder).writes),
              "-U flash:w:'" + folder + "/flash.hex':i -U eeprom:w:'" + folder +
                  "/eeprom.hex':i -U efuse:w:'" + folder + "/efuse.raw':r -U hfuse:w:'" + folder +
                  "/hfuse.raw':r -U lfuse:w:'" + folder + "/lfuse.raw':r -U lock:w:'" + folder +
                  "/lock.raw':r");
    // An avrdude that still has safemode gets its switch once, in front.
    EXPECT_EQ(RestoreArguments("-u ", {Write("lock", "/b", 0, 0xCF)}),
              "-u -U lock:w:'/b/lock.raw':r");
}

TEST(RestorePlan, AnyFolderNameReachesAvrdudeAsOnePathBeforeTheFormatLetter)
{
    // Single quotes keep the shell from expanding $(reboot). A quote inside the name has to close
    // the quoted text, add an escaped quote and reopen it, so it's becomes 'it'\''s'.
    const std::pair<std::string, std::string> cases[] = {
        {"/b/with blank", "-U flash:w:'/b/with blank/flash.hex':i"},
        {"/b/it's", "-U flash:w:'/b/it'\\''s/flash.hex':i"},
        // avrdude splits at the last colon: the letter always follows it.
        {"/b/m328p:12:00", "-U flash:w:'/b/m328p:12:00/flash.hex':i"},
        {"/b/$(reboot)", "-U flash:w:'/b/$(reboot)/flash.hex':i"},
    };
    for (const auto& [folder, arguments] : cases) {
        EXPECT_EQ(RestoreArguments("", {Write("flash", folder, 1, 0)}), arguments);
    }
}

TEST(RestorePlan, TheQuestionNamesPartProgrammerFolderDateAndEveryValue)
{
    const std::string folder = "/home/ann/korvel-backups/m328p";
    // Sizes get a thousands comma and a singular "byte" for 1, and each fuse is shown in binary
    // and hex, so 0xFD reads 11111101. The programmer used now (arduino) and the one that made the
    // backup (usbasp) are named separately.
    EXPECT_EQ(RestoreQuestion(folder, "ATmega328P", "arduino", WholeChip(folder)),
              "Restoring \"/home/ann/korvel-backups/m328p\" to the ATmega328P through arduino will "
              "write:\n"
              "- flash: flash.hex, 28,672 bytes\n"
              "- EEPROM: eeprom.hex, 1 byte\n"
              "- extended fuse byte: 11111101 (0xFD)\n"
              "- high fuse byte: 11011110 (0xDE)\n"
              "- low fuse byte: 11111111 (0xFF)\n"
              "- lock bits: 11001111 (0xCF)\n\n"
              "The backup was made on 2026-12-18 06:45:12 through usbasp (avrdude 7.1).\n\n"
              "Each memory listed loses what it holds now, and is read back to verify it. Restore "
              "the chip?");
}

TEST(RestorePlan, TheQuestionSaysWhatTheBackupLeftOut)
{
    BackupCheck check = WholeChip("/b");
    // Keeps flash and EEPROM only, matching the four memories listed in leftOut.
    check.writes.resize(2);
    check.manifest.avrdude = "unknown";
    check.manifest.leftOut = {"efuse", "hfuse", "lfuse", "lock"};
    check.manifest.leftOutReason = "read through the bootloader programmer \"arduino\"";
    const std::string question = RestoreQuestion("/b", "ATmega328P", "arduino", check);
    EXPECT_NE(question.find("(avrdude's version unknown). It holds no efuse, hfuse, lfuse and "
                            "lock (read through the bootloader programmer \"arduino\"): the chip "
                            "keeps its own.\n\n"),
              std::string::npos)
        << question;
    // Memories left out must not also be listed as going to be written.
    EXPECT_EQ(question.find("fuse byte:"), std::string::npos) << question;
}

TEST(RestorePlan, AnErasedFlashIsSaidToBeLeftErased)
{
    BackupCheck check = WholeChip("/b");
    check.writes[0].dataBytes = 0;
    const std::string question = RestoreQuestion("/b", "ATmega328P", "usbasp", check);
    EXPECT_NE(question.find("- flash: flash.hex, no data: left erased\n"), std::string::npos)
        << question;
}

TEST(RestorePlan, AnErasedFlashCannotBeRestoredThroughABootloader)
{
    struct Case
    {
        std::uint64_t flashBytes;
        bool bootloader;
        bool refused;
    };
    // Only an empty flash combined with a bootloader is refused; either condition alone passes, as
    // does 700 bytes through a bootloader.
    for (const Case& c : {Case{0, true, true}, Case{0, false, false}, Case{700, true, false},
                          Case{700, false, false}}) {
        BackupCheck check = WholeChip("/b");
        check.writes[0].dataBytes = c.flashBytes;
        const std::string fault = BootloaderRestoreFault(check, c.bootloader);
        EXPECT_EQ(fault.empty(), !c.refused) << c.flashBytes << " " << c.bootloader;
        if (c.refused) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that leaves the rest of the wording free.
            EXPECT_EQ(fault.rfind("flash.hex: it holds no data", 0), 0u) << fault;
        }
    }
}

TEST(RestorePlan, TheRefusalAndTheFolderName)
{
    EXPECT_EQ(RestoreRefusal("/b/m", "flash.hex: there is no such file"),
              "Cannot restore from \"/b/m\": flash.hex: there is no such file. Nothing was "
              "written.");
    // Trailing slashes go, however many, but the root folder stays "/" instead of becoming empty.
    const std::pair<const char*, const char*> names[] = {
        {"/b/m/", "/b/m"}, {"/b/m//", "/b/m"}, {"/b/m", "/b/m"}, {"/", "/"}};
    for (const auto& [given, name] : names) {
        EXPECT_EQ(BackupFolderName(given), name);
    }
}

} // namespace
