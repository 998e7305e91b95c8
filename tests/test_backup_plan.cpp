/*
 * Checks how a backup is planned and how the plan becomes avrdude arguments. PlanBackup picks the
 * memories from the part's sizes and flags and from the programmer, BackupArguments turns that
 * plan and a folder into quoted -U options, and ShellWords passes those through a real shell to
 * see what a program would receive. The default folder name and the refusal of unusable names are
 * checked on their own. No chip is read, and the folders named here are only text.
 */
#include "operations/backup_plan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// fuses names the fuse bytes by letter: f for fuse and e, h and l for efuse, hfuse and lfuse. So
// "ehl" sets three flags and leaves hasFuse 0, and an empty string means no fuses.
PartEntry Part(std::int32_t flash, std::int32_t eeprom, std::string fuses, bool lock,
               bool signature, bool calibration)
{
    PartEntry part;
    part.desc = "Part";
    part.flashSize = flash;
    part.eepromSize = eeprom;
    part.hasFuse = fuses.find('f') != std::string::npos ? 1 : 0;
    part.hasEfuse = fuses.find('e') != std::string::npos ? 1 : 0;
    part.hasHfuse = fuses.find('h') != std::string::npos ? 1 : 0;
    part.hasLfuse = fuses.find('l') != std::string::npos ? 1 : 0;
    part.hasLock = lock ? 1 : 0;
    part.hasCalibration = calibration ? 1 : 0;
    part.signature = signature ? "\x1E\x95\x0F" : "";
    return part;
}

ProgrammerEntry Programmer(std::string id, bool bootloader)
{
    ProgrammerEntry programmer;
    programmer.id = std::move(id);
    programmer.bootloader = bootloader;
    return programmer;
}

// "flash.hex:i eeprom.hex:i ...": the plan's files and format letters.
std::string Files(const BackupPlan& plan)
{
    // Also checks that BackupFileName gives the same name as the plan for each memory in it, so
    // the two cannot drift apart.
    std::string text;
    for (const BackupMemory& memory : plan.memories) {
        text += (text.empty() ? "" : " ") + memory.file + ":" + memory.format;
        EXPECT_EQ(BackupFileName(memory.memory), memory.file);
    }
    return text;
}

std::string Words(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

TEST(PlanBackup, ReadsWhatThePartHasInTheManifestsOrder)
{
    const ProgrammerEntry usbasp = Programmer("usbasp", false);
    const ProgrammerEntry arduino = Programmer("arduino", true);
    struct Case
    {
        const char* name;
        PartEntry part;
        const ProgrammerEntry* programmer;
        const char* files;
        const char* leftOut;
    };
    const Case cases[] = {
        {"ATmega328P", Part(32768, 1024, "ehl", true, true, true), &usbasp,
         "flash.hex:i eeprom.hex:i efuse.raw:r hfuse.raw:r lfuse.raw:r lock.raw:r "
         "signature.raw:r calibration.raw:r",
         ""},
        {"no EEPROM (ATtiny10)", Part(1024, 0, "f", true, true, true), &usbasp,
         "flash.hex:i fuse.raw:r lock.raw:r signature.raw:r calibration.raw:r", ""},
        {"fuse only, no signature or calibration", Part(1024, 64, "f", false, false, false),
         &usbasp, "flash.hex:i eeprom.hex:i fuse.raw:r", ""},
        {"through a bootloader", Part(32768, 1024, "ehl", true, true, true), &arduino,
         "flash.hex:i eeprom.hex:i signature.raw:r calibration.raw:r", "efuse hfuse lfuse lock"},
        {"a bootloader and a part without fuses", Part(8192, 512, "", false, true, false), &arduino,
         "flash.hex:i eeprom.hex:i signature.raw:r", ""},
        // A programmer typed in, not in the catalogue: taken to reach the chip.
        {"no programmer record", Part(32768, 1024, "ehl", true, false, false), nullptr,
         "flash.hex:i eeprom.hex:i efuse.raw:r hfuse.raw:r lfuse.raw:r lock.raw:r", ""},
        {"sizes of -1 and 0 are none", Part(-1, 0, "", false, false, false), &usbasp, "", ""},
    };
    for (const Case& c : cases) {
        const BackupPlan plan = PlanBackup(c.part, c.programmer);
        EXPECT_EQ(Files(plan), c.files) << c.name;
        EXPECT_EQ(Words(plan.leftOut), c.leftOut) << c.name;
        // A reason is there exactly when something was left out: a bootloader with a part that has
        // no fuses or lock bits leaves nothing out, so no reason is given either.
        EXPECT_EQ(plan.leftOutReason.empty(), plan.leftOut.empty()) << c.name;
    }
    // Index 3 is the case through a bootloader; a case put in before it moves the index.
    EXPECT_EQ(PlanBackup(cases[3].part, &arduino).leftOutReason,
              "read through the bootloader programmer \"arduino\", which cannot read fuses or "
              "lock bits");
    EXPECT_EQ(BackupFileName("usersig"), "");
}

TEST(BackupArguments, OneReadPerMemoryIntoTheFolder)
{
    // An EEPROM of size 0 gives no option, so three are left: flash in format i and the two single
    // bytes in format r. Only the path is in quotes, and the shell joins it with the text on both
    // sides into one word.
    const BackupPlan plan = PlanBackup(Part(8192, 0, "l", true, false, false), nullptr);
    EXPECT_EQ(BackupArguments(plan, "/home/ann/korvel-backups/ATtiny85-20261218-064512"),
              "-U flash:r:'/home/ann/korvel-backups/ATtiny85-20261218-064512/flash.hex':i "
              "-U lfuse:r:'/home/ann/korvel-backups/ATtiny85-20261218-064512/lfuse.raw':r "
              "-U lock:r:'/home/ann/korvel-backups/ATtiny85-20261218-064512/lock.raw':r");
    EXPECT_EQ(BackupArguments(PlanBackup(Part(0, 0, "", false, false, false), nullptr), "/x"), "");
}

// What /bin/sh hands a program for `arguments`, one argument a line.
std::vector<std::string> ShellWords(const std::string& arguments)
{
    // printf repeats its format for each argument, so each word the shell makes comes out on a
    // line of its own. A word holding a line feed would be split in two, so this cannot test such
    // folders; BackupFolderFault refuses them.
    const std::string command = "printf '%s\\n' " + arguments;
    std::vector<std::string> words;
    FILE* shell = popen(command.c_str(), "r");
    if (shell == nullptr) {
        return words;
    }
    std::string line;
    // c stays an int until after the test for EOF, so a byte 0xFF in a word is not taken for the
    // end.
    for (int c = 0; (c = std::fgetc(shell)) != EOF;) {
        if (c == '\n') {
            words.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    pclose(shell);
    return words;
}

TEST(BackupArguments, AnAwkwardFolderReachesAvrdudeAsItIs)
{
    const BackupPlan plan = PlanBackup(Part(8192, 512, "", false, false, false), nullptr);
    // Inside single quotes the shell leaves blanks, $, backticks and * alone. The quote in "it's"
    // is the hard one, as it would end the quoting. The expected words hold the folder without any
    // added quotes.
    for (const std::string folder :
         {"/tmp/my backups", "/tmp/it's \"here\"", "/tmp/$HOME `echo x` $(echo y)", "/tmp/a:b/c:i",
          "/tmp/semi;colon & amp | pipe > gt", "/tmp/*?[a]"}) {
        const std::vector<std::string> expected{"-U", "flash:r:" + folder + "/flash.hex:i", "-U",
                                                "eeprom:r:" + folder + "/eeprom.hex:i"};
        EXPECT_EQ(ShellWords(BackupArguments(plan, folder)), expected) << folder;
    }
}

TEST(DefaultBackupFolder, NamesThePartAndTheTimeUnderTheHomeFolder)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 8;
    local.tm_hour = 6;
    local.tm_min = 5;
    local.tm_sec = 9;
    // Home is followed by one slash whether or not it ends in one. In the part, letters, digits,
    // dot, underscore and dash stay and the other bytes tried become an underscore each:
    // "AT90S8515 (old)/x:y" turns into AT90S8515__old__x_y, so its slash does not start another
    // folder. Month 11 and day 8 give 1208, with leading zeros kept.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/home/ann", "ATmega328P", "/home/ann/korvel-backups/ATmega328P-20261208-060509"},
        {"/home/ann/", "ATmega328P", "/home/ann/korvel-backups/ATmega328P-20261208-060509"},
        {"/", "ATtiny85", "/korvel-backups/ATtiny85-20261208-060509"},
        {"/home/ann", "AT90S8515 (old)/x:y",
         "/home/ann/korvel-backups/AT90S8515__old__x_y-"
         "20261208-060509"},
        {"/home/ann", "a.b_c-d", "/home/ann/korvel-backups/a.b_c-d-20261208-060509"},
        // Each byte of a letter outside ASCII is one character to replace.
        {"/home/ann", "\xC3\x84", "/home/ann/korvel-backups/__-20261208-060509"},
    };
    for (const auto& [home, part, expected] : cases) {
        EXPECT_EQ(DefaultBackupFolder(home, part, local), expected) << part;
    }
}

TEST(BackupFolderFault, RefusesAnEmptyFolderAndALineEnd)
{
    EXPECT_EQ(BackupFolderFault(""), "No folder is given");
    EXPECT_EQ(BackupFolderFault("/tmp/a\nb"), "A folder name must not hold a line end");
    EXPECT_EQ(BackupFolderFault("/tmp/a\rb"), "A folder name must not hold a line end");
    // Blanks and colons are allowed; the quoting of BackupArguments carries them through the
    // shell.
    EXPECT_EQ(BackupFolderFault("/tmp/a b:c"), "");
}

} // namespace
