/*
 * Feeds whole manifests to ReadBackupManifest as strings, without any file on disk, and checks
 * either the fields it reads or the one fault it gives. Two tests cover accepted text: the order
 * of the files, their line numbers, comments, blank lines and UTF-8. A table then covers refusals,
 * many of them built from a valid header and flash section with one thing wrong, and expects the
 * exact message and line. Those lines are counted by hand, so a line added to a shared piece of
 * text moves the numbers expected.
 */
#include "operations/backup_manifest_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 64 lower-case digits, the form a SHA-256 must have in the manifest; the reader is given no
// memory file, so no content has to match it.
const std::string kDigest(64, 'a');

// A manifest as a backup writes it: [backup], then flash and lfuse.
std::string Manifest(const std::string& backupExtra = "", const std::string& tail = "")
{
    return "# Korvel chip backup\n"
           "[backup]\n"
           "part=ATmega328P\n"
           "programmer=arduino\n"
           "date=2026-12-18 06:45:12\n"
           "avrdude=7.1\n" +
           backupExtra +
           "\n"
           "[lfuse]\n"
           "file=lfuse.raw\n"
           "size=1\n"
           "sha256=" +
           kDigest +
           "\n"
           "\n"
           "[flash]\n"
           "file=flash.hex\n"
           "size=91234\n"
           "sha256=" +
           kDigest + "\n" + tail;
}

TEST(BackupManifestReader, ReadsEveryFieldAndListsTheFilesInRestoreOrder)
{
    const ManifestReading reading = ReadBackupManifest(
        Manifest("left_out=efuse hfuse\n"
                 "left_out_reason=read through \"arduino\", which cannot read fuses = none\n"));
    ASSERT_TRUE(reading.Usable()) << reading.fault;
    const BackupManifest& manifest = reading.manifest;
    EXPECT_EQ(manifest.part, "ATmega328P");
    EXPECT_EQ(manifest.programmer, "arduino");
    EXPECT_EQ(manifest.date, "2026-12-18 06:45:12");
    EXPECT_EQ(manifest.avrdude, "7.1");
    EXPECT_EQ(manifest.leftOut, (std::vector<std::string>{"efuse", "hfuse"}));
    // Everything after the first '=' is the value.
    EXPECT_EQ(manifest.leftOutReason, "read through \"arduino\", which cannot read fuses = none");
    ASSERT_EQ(manifest.files.size(), 2u);
    EXPECT_EQ(manifest.files[0].memory->memory, "flash") << "flash before the fuses";
    EXPECT_EQ(manifest.files[0].file, "flash.hex");
    EXPECT_EQ(manifest.files[0].size, 91234u);
    EXPECT_EQ(manifest.files[0].sha256, kDigest);
    EXPECT_EQ(manifest.files[0].line, 15u);
    EXPECT_EQ(manifest.files[1].memory->memory, "lfuse");
    EXPECT_EQ(manifest.files[1].line, 10u);
}

TEST(BackupManifestReader, TakesCommentsBlankLinesAndAnyUtf8Text)
{
    // A blank line, a comment and a line of blanks alone come before the first section, and a
    // comment splits the keys of [backup]; none of them is taken for a key. A size of 0 is a valid
    // number of bytes to the reader.
    const std::string text = "\n# a comment = with an equals sign\n  \t\n[backup]\n"
                             "part=ATmega328P\nprogrammer=usbasp\n# between keys\n"
                             "date=2026-01-02 03:04:05\navrdude=unknown\n"
                             "[eeprom]\nfile=eeprom.hex\nsize=0\nsha256=" +
                             kDigest; // no line feed after the last line
    const ManifestReading reading = ReadBackupManifest(text);
    ASSERT_TRUE(reading.Usable()) << reading.fault;
    EXPECT_EQ(reading.manifest.files.at(0).size, 0u);
    EXPECT_TRUE(reading.manifest.leftOut.empty());

    // No comment line stands at the top, so the one a backup writes is not required. The part
    // holds a three-byte dash and a two-byte letter and must come back byte for byte.
    const ManifestReading named = ReadBackupManifest(
        "[backup]\npart=ATmega328P \xE2\x80\x94 Zw\xC3\xB6lf\nprogrammer=a\ndate=2026-01-02 "
        "03:04:05\navrdude=7.1\n[lock]\nfile=lock.raw\nsize=1\nsha256=" +
        kDigest + "\n");
    ASSERT_TRUE(named.Usable()) << named.fault;
    EXPECT_EQ(named.manifest.part, "ATmega328P \xE2\x80\x94 Zw\xC3\xB6lf");
}

// line gives as a number what the start of fault says in words; for a fault of the whole file it
// is 0 and the text names no line.
struct FaultCase
{
    const char* what;
    std::string text;
    std::size_t line;
    std::string fault;
};

// Every fault names its line (0 for the whole file) and what is wrong.
TEST(BackupManifestReader, RefusesWhatTheFormatDoesNotAllowWithItsLine)
{
    const std::string header = "[backup]\npart=P\nprogrammer=p\ndate=2026-12-18 06:45:12\n"
                               "avrdude=7.1\n"; // lines 1 to 5
    // A complete section, added to cases about [backup] so that a missing memory is not a second
    // fault; given twice, it is the repeated section.
    const std::string flash = "[flash]\nfile=flash.hex\nsize=1\nsha256=" + kDigest + "\n";
    auto flashWith = [&](const std::string& line) {
        return header + "[flash]\n" + line + "\nsize=1\nsha256=" + kDigest + "\n";
    };
    const FaultCase cases[] = {
        {"empty", "", 0, "the file is empty"},
        {"only comments", "# nothing\n\n", 0, "it has no [backup] section"},
        {"no memory", header, 0, "it names no memory file"},
        {"CR LF", "[backup]\r\n", 1,
         "line 1: a carriage return: the manifest's lines end in a line feed alone"},
        {"control character", header + "[flash]\nfile=flash\x01.hex\n", 7,
         "line 7: a control character (byte 0x01)"},
        {"not UTF-8", "[backup]\npart=\xFF\n", 2, "line 2: byte 0xFF, not UTF-8 text"},
        {"overlong UTF-8", "[backup]\npart=\xC0\xAF\n", 2, "line 2: byte 0xC0, not UTF-8 text"},
        {"cut UTF-8", "[backup]\npart=\xE2\x80", 2, "line 2: byte 0xE2, not UTF-8 text"},
        {"key before any section", "part=P\n[backup]\n", 1,
         "line 1: a key before the first section, [backup]"},
        {"no equals sign", header + "programmer arduino\n", 6,
         "line 6: \"programmer arduino\" has no '='"},
        {"blank before =", "[backup]\npart =P\n", 2,
         "line 2: a blank beside '=': the manifest has none"},
        {"blank after =", "[backup]\npart= P\n", 2,
         "line 2: a blank beside '=': the manifest has none"},
        {"no key", "[backup]\n=P\n", 2, "line 2: no key before '='"},
        {"no value", "[backup]\npart=\n", 2, "line 2: no value for part"},
        {"unknown key in backup", header + "owner=ann\n", 6,
         "line 6: unknown key \"owner\" in [backup]: a restore would not know what to do with it"},
        {"unknown key in a memory", header + flash + "address=0\n", 10,
         "line 10: unknown key \"address\" in [flash]: a restore would not know what to do with "
         "it"},
        {"key given twice", header + "part=Q\n", 6, "line 6: a second part in [backup]"},
        {"section given twice", header + flash + flash, 10, "line 10: a second [flash]"},
        {"backup given twice", header + header, 6, "line 6: a second [backup]"},
        {"memory before backup", flash + header, 1,
         "line 1: [flash] before [backup], which comes first"},
        {"unknown memory", header + "[usersig]\nfile=usersig.raw\n", 6,
         "line 6: [usersig] is no memory of a backup: a restore would not know what to do with "
         "it"},
        {"header without its bracket", header + "[flash\n", 6,
         "line 6: \"[flash\" is not a section header such as [flash]"},
        {"empty header", header + "[]\n", 6,
         "line 6: \"[]\" is not a section header such as [flash]"},
        {"a path up", flashWith("file=../flash.hex"), 7,
         "line 7: the file \"../flash.hex\" is not a bare name: every file lies in the backup's "
         "folder"},
        {"an absolute path", flashWith("file=/etc/passwd"), 7,
         "line 7: the file \"/etc/passwd\" is not a bare name: every file lies in the backup's "
         "folder"},
        {"the folder above", flashWith("file=.."), 7,
         "line 7: the file \"..\" is not a bare name: every file lies in the backup's folder"},
        {"the folder itself", flashWith("file=."), 7,
         "line 7: the file \".\" is not a bare name: every file lies in the backup's folder"},
        {"another memory's file", flashWith("file=eeprom.hex"), 7,
         "line 7: the file of [flash] is \"eeprom.hex\", not flash.hex"},
        {"the manifest itself", flashWith("file=backup.ini"), 7,
         "line 7: the file of [flash] is \"backup.ini\", not flash.hex"},
        {"size with a letter", header + "[flash]\nfile=flash.hex\nsize=12a\n", 8,
         "line 8: the size \"12a\" is not a number of bytes"},
        {"negative size", header + "[flash]\nsize=-1\n", 7,
         "line 7: the size \"-1\" is not a number of bytes"},
        {"size beyond 64 bits", header + "[flash]\nsize=99999999999999999999\n", 7,
         "line 7: the size \"99999999999999999999\" is not a number of bytes"},
        {"upper-case digest", header + "[flash]\nsha256=" + std::string(64, 'A') + "\n", 7,
         "line 7: the SHA-256 \"" + std::string(64, 'A') + "\" is not 64 lower-case hex digits"},
        {"short digest", header + "[flash]\nsha256=abc\n", 7,
         "line 7: the SHA-256 \"abc\" is not 64 lower-case hex digits"},
        {"memory without its digest", header + "[flash]\nfile=flash.hex\nsize=1\n", 6,
         "line 6: [flash] has no sha256"},
        {"backup without its date", "[backup]\npart=P\nprogrammer=p\navrdude=7.1\n" + flash, 1,
         "line 1: [backup] has no date"},
        {"date in another form", "[backup]\ndate=18.12.2026 06:45\n", 2,
         "line 2: the date \"18.12.2026 06:45\" is not YYYY-MM-DD HH:MM:SS"},
        {"left out, unknown memory", header + "left_out=efuse usersig\n", 6,
         "line 6: left_out names \"usersig\", no memory of a backup (memories are separated by "
         "one blank)"},
        {"left out, two blanks", header + "left_out=efuse  hfuse\n", 6,
         "line 6: left_out names \"\", no memory of a backup (memories are separated by one "
         "blank)"},
        {"left out twice", header + "left_out=lock lock\n", 6, "line 6: left_out names lock twice"},
        {"left out without why", header + "left_out=lock\n" + flash, 1,
         "line 1: [backup] has left_out without left_out_reason"},
        {"why without left out", header + "left_out_reason=bootloader\n" + flash, 1,
         "line 1: [backup] has left_out_reason without left_out"},
        {"left out and there", header + "left_out=flash\nleft_out_reason=r\n" + flash, 8,
         "line 8: [flash] is a memory that left_out says was not read"},
    };
    // The checks are EXPECT and not ASSERT, so a wrong case does not hide the ones after it.
    for (const FaultCase& c : cases) {
        const ManifestReading reading = ReadBackupManifest(c.text);
        EXPECT_FALSE(reading.Usable()) << c.what;
        EXPECT_EQ(reading.fault, c.fault) << c.what;
        EXPECT_EQ(reading.line, c.line) << c.what;
    }
}

} // namespace
