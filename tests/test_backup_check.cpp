/*
 * Checks CheckBackupFolder against real folders on disk: a complete ATmega328P backup is written,
 * in most cases then damaged in one way, and the check must give either the writes of a restore or
 * one fault text and no writes. BackupFolder makes the folder with its backup.ini, WholeChip
 * supplies the memories and Atmega328p the part they must fit. Bad memory contents go in through
 * WholeChipWith, so that the manifest agrees with them; other faults are made after Fill, by
 * changing the manifest or the files.
 */
#include "operations/backup_check.h"

#include "backup_folder_fixture.h"
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sizes bound the hex data and the has flags say which memories the part has; hasFuse is left
// alone, which the case of a fuse the part lacks relies on.
PartEntry Atmega328p()
{
    PartEntry part;
    part.id = "m328p";
    part.desc = "ATmega328P";
    part.flashSize = 32768;
    part.eepromSize = 1024;
    part.hasLock = part.hasCalibration = part.hasEfuse = part.hasHfuse = part.hasLfuse = 1;
    part.signature = "\x1E\x95\x0F";
    return part;
}

// 37 is odd, so any 256 bytes in a row all differ. Seed 11 gives 11, 48, 85 and wraps past 255:
// byte 7 is 270 & 0xFF = 14.
std::string Image(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 37 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return bytes;
}

// Every memory of an ATmega328P, listed in another order than a restore's.
std::vector<BackupMemoryFile> WholeChip()
{
    return {
        {"signature", "signature.raw", "\x1E\x95\x0F"},
        {"lock", "lock.raw", "\xCF"},
        {"lfuse", "lfuse.raw", "\xFF"},
        {"flash", "flash.hex", IntelHex(Image(700, 11))},
        {"hfuse", "hfuse.raw", "\xDE"},
        {"efuse", "efuse.raw", "\xFD"},
        {"eeprom", "eeprom.hex", IntelHex(Image(40, 3), 0x100)},
        {"calibration", "calibration.raw", "\x9A"},
    };
}

// WholeChip with one memory's bytes replaced.
std::vector<BackupMemoryFile> WholeChipWith(const std::string& memory, const std::string& bytes)
{
    std::vector<BackupMemoryFile> memories = WholeChip();
    for (BackupMemoryFile& file : memories) {
        if (file.memory == memory) {
            file.bytes = bytes;
        }
    }
    return memories;
}

TEST(BackupCheck, AGoodFolderGivesItsWritesInRestoreOrderWithoutSignatureAndCalibration)
{
    const BackupFolder folder;
    folder.Fill(WholeChip());
    const BackupCheck check = CheckBackupFolder(folder.Path(), Atmega328p());
    ASSERT_TRUE(check.Usable()) << check.fault;
    EXPECT_EQ(check.manifest.programmer, "usbasp");
    // dataBytes is set for the hex memories and value for the one-byte ones; the other of the two
    // is 0, and both are compared for every write.
    struct Expected
    {
        const char* memory;
        const char* file;
        std::uint64_t dataBytes;
        std::uint8_t value;
    };
    const Expected expected[] = {
        {"flash", "flash.hex", 700, 0},  {"eeprom", "eeprom.hex", 40, 0},
        {"efuse", "efuse.raw", 0, 0xFD}, {"hfuse", "hfuse.raw", 0, 0xDE},
        {"lfuse", "lfuse.raw", 0, 0xFF}, {"lock", "lock.raw", 0, 0xCF},
    };
    ASSERT_EQ(check.writes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RestoreWrite& write = check.writes[i];
        EXPECT_EQ(write.memory->memory, expected[i].memory);
        EXPECT_EQ(write.path, folder.PathOf(expected[i].file));
        EXPECT_EQ(write.dataBytes, expected[i].dataBytes) << expected[i].memory;
        EXPECT_EQ(write.value, expected[i].value) << expected[i].memory;
    }
}

// avrdude writes the flash of a blank chip as an end record alone; its
// restore erases the chip and writes nothing, which is that flash again.
TEST(BackupCheck, AnErasedFlashIsRestoredAsNoDataWhileAnEmptyEepromIsRefused)
{
    const BackupFolder folder;
    // The record's bytes 00 00 00 01 FF add up to 0x100, whose low byte is 0 as Intel HEX asks;
    // with FE, as below, they reach only 0xFF.
    folder.Fill(WholeChipWith("flash", ":00000001FF\n"));
    const BackupCheck check = CheckBackupFolder(folder.Path(), Atmega328p());
    ASSERT_TRUE(check.Usable()) << check.fault;
    ASSERT_FALSE(check.writes.empty());
    EXPECT_EQ(check.writes[0].memory->memory, "flash");
    EXPECT_EQ(check.writes[0].dataBytes, 0u);

    // A broken end record is still a fault, erased flash or not.
    folder.Fill(WholeChipWith("flash", ":00000001FE\n"));
    EXPECT_EQ(CheckBackupFolder(folder.Path(), Atmega328p()).fault,
              "flash.hex: line 1: the checksum is 0xFE, the record needs 0xFF");
}

TEST(BackupCheck, ABackupThroughABootloaderRestoresFlashAndEepromAlone)
{
    const BackupFolder folder;
    // Entries 3 and 6 are flash and eeprom. The fuses and lock bits absent from the folder are
    // named in left_out with a reason, and the check then gives two writes instead of a fault.
    folder.Fill({WholeChip()[3], WholeChip()[6]}, "ATmega328P",
                "left_out=efuse hfuse lfuse lock\nleft_out_reason=read through a bootloader\n");
    const BackupCheck check = CheckBackupFolder(folder.Path(), Atmega328p());
    ASSERT_TRUE(check.Usable()) << check.fault;
    ASSERT_EQ(check.writes.size(), 2u);
    EXPECT_EQ(check.writes[0].memory->memory, "flash");
    EXPECT_EQ(check.writes[1].memory->memory, "eeprom");
}

// One way to damage a good folder, with the whole fault text expected for it; what only labels a
// failure.
struct CheckCase
{
    const char* what;
    std::function<void(const BackupFolder&)> spoil; // after a good folder was made
    std::string fault;
};

// Each fault names the file and why; the folder's writes are then none.
TEST(BackupCheck, EveryFaultNamesTheFileAndWhy)
{
    // The hex text is 1,940 characters long, the size in the manifest. The grown file has one more
    // end record of 12 characters, so 1,952, and the case of an impossible size replaces the text
    // size=1940. Another image length means changing all of these.
    const std::string flash = IntelHex(Image(700, 11));
    const CheckCase cases[] = {
        {"no manifest", [](const BackupFolder& f) { ::unlink(f.PathOf("backup.ini").c_str()); },
         "backup.ini: there is no such file"},
        {"manifest of another part",
         [](const BackupFolder& f) { f.Fill(WholeChip(), "ATmega2560"); },
         "backup.ini: it is for the ATmega2560, the chosen part is the ATmega328P"},
        {"part in another letter case",
         [](const BackupFolder& f) { f.Fill(WholeChip(), "atmega328p"); },
         "backup.ini: it is for the atmega328p, the chosen part is the ATmega328P"},
        {"manifest fault", [](const BackupFolder& f) { f.EditManifest("[lock]", "[usersig]"); },
         "backup.ini: line 13: [usersig] is no memory of a backup: a restore would not know what "
         "to do with it"},
        {"a path out of the folder",
         [](const BackupFolder& f) { f.EditManifest("file=flash.hex", "file=../flash.hex"); },
         "backup.ini: line 24: the file \"../flash.hex\" is not a bare name: every file lies in "
         "the backup's folder"},
        {"a path elsewhere",
         [](const BackupFolder& f) { f.EditManifest("file=lock.raw", "file=/etc/passwd"); },
         "backup.ini: line 14: the file \"/etc/passwd\" is not a bare name: every file lies in "
         "the backup's folder"},
        {"missing file", [](const BackupFolder& f) { ::unlink(f.PathOf("eeprom.hex").c_str()); },
         "eeprom.hex: there is no such file"},
        {"file grown",
         [&](const BackupFolder& f) { f.Write("flash.hex", flash + ":00000001FF\n"); },
         "flash.hex: it has 1,952 bytes, the manifest says 1,940 bytes"},
        {"a size no backup has",
         [](const BackupFolder& f) { f.EditManifest("size=1940", "size=9999999999"); },
         "flash.hex: the manifest gives it 9,999,999,999 bytes, more than 67,108,864 bytes, the "
         "most a file of a backup may have"},
        {"raw file emptied", [](const BackupFolder& f) { f.Write("hfuse.raw", ""); },
         "hfuse.raw: it has 0 bytes, the manifest says 1 byte"},
        {"folder in place of a file",
         [](const BackupFolder& f) {
             ::unlink(f.PathOf("lock.raw").c_str());
             ::mkdir(f.PathOf("lock.raw").c_str(), 0700);
         },
         "lock.raw: it is a folder"},
        {"link to a file outside",
         [](const BackupFolder& f) {
             // The target holds the same byte as lock.raw did, so size and digest would match and
             // being a link is the one thing wrong.
             f.Write("elsewhere", "\xCF");
             ::unlink(f.PathOf("lock.raw").c_str());
             ::symlink(f.PathOf("elsewhere").c_str(), f.PathOf("lock.raw").c_str());
         },
         "lock.raw: it is a symbolic link, and a backup holds only files of its own"},
        {"broken flash record",
         [](const BackupFolder& f) {
             // The first record is right: its bytes up to DD add up to 0x322, and 0x22 needs 0xDE
             // to reach 0x100. The second adds up to 0x326, so it needs 0xDA and the 00 given is
             // the fault.
             f.Fill(WholeChipWith("flash", ":04001000AABBCCDDDE\n:04001400AABBCCDD00\n"
                                           ":00000001FF\n"));
         },
         "flash.hex: line 2: the checksum is 0x00, the record needs 0xDA"},
        {"flash beyond the part",
         [](const BackupFolder& f) { f.Fill(WholeChipWith("flash", IntelHex("\x0C\x94", 32767))); },
         "flash.hex: its data reaches byte 32,769, beyond the 32,768 bytes of flash of the "
         "ATmega328P"},
        {"eeprom without data",
         [](const BackupFolder& f) { f.Fill(WholeChipWith("eeprom", ":00000001FF\n")); },
         "eeprom.hex: no data records"},
        {"two-byte fuse", [](const BackupFolder& f) { f.Fill(WholeChipWith("lfuse", "\xFF\xFF")); },
         "lfuse.raw: it has 2 bytes; a fuse or lock file holds one"},
        {"nothing to write",
         [](const BackupFolder& f) {
             f.Fill({{"signature", "signature.raw", "\x1E\x95\x0F"},
                     {"calibration", "calibration.raw", "\x9A"}});
         },
         "backup.ini: it names no memory that a restore writes, only the signature or "
         "calibration bytes"},
        {"a fuse the part lacks",
         [](const BackupFolder& f) {
             // The added file is in the manifest too, so the folder agrees with itself and only
             // the part, without hasFuse, speaks against it.
             std::vector<BackupMemoryFile> memories = WholeChip();
             memories.push_back({"fuse", "fuse.raw", "\xFF"});
             f.Fill(memories);
         },
         "fuse.raw: the ATmega328P has no fuse"},
    };
    for (const CheckCase& c : cases) {
        const BackupFolder folder;
        folder.Fill(WholeChip());
        c.spoil(folder);
        const BackupCheck check = CheckBackupFolder(folder.Path(), Atmega328p());
        EXPECT_EQ(check.fault, c.fault) << c.what;
        EXPECT_TRUE(check.writes.empty()) << c.what;
    }
}

TEST(BackupCheck, OneByteChangedIsCaughtByItsDigest)
{
    const BackupFolder folder;
    folder.Fill(WholeChip());
    std::string flash = folder.Read("flash.hex");
    const std::string listed = Sha256Hex(flash);
    // Ten past the first line feed is the first data digit of the second record, after the colon,
    // count, address and type. Another digit keeps the file's length, so the size still agrees.
    // The record's own checksum is now wrong as well, yet the fault names the digest: it is
    // compared before the records are judged.
    flash[flash.find('\n') + 10] = flash[flash.find('\n') + 10] == '0' ? '1' : '0';
    folder.Write("flash.hex", flash);
    const BackupCheck check = CheckBackupFolder(folder.Path(), Atmega328p());
    EXPECT_EQ(check.fault,
              "flash.hex: the SHA-256 is " + Sha256Hex(flash) + ", the manifest says " + listed);
}

} // namespace
