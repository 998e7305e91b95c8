/*
 * Checks ComposeBackupManifest, which gives either the manifest's text or a fault with empty text,
 * and ManifestDate, which formats a date for it. Two tests fix the exact text written and one the
 * refusal of line ends. Another runs each listed value through the writer and, put in by hand,
 * through ReadBackupManifest; loosening or tightening the rules for such a value on one side alone
 * makes it fail.
 */
#include "operations/backup_manifest_writer.h"

#include "operations/backup_manifest_reader.h"

#include <gtest/gtest.h>

namespace {

const std::string kDigestA(64, 'a');
// Differs from the first digest, so a section that got its neighbour's would show.
const std::string kDigestB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The two empty fields are leftOut and leftOutReason; with nothing left out, neither key appears
// in the text.
BackupManifestHead Head()
{
    return {"ATmega328P", "usbasp", "2026-12-18 06:45:12", "7.1", {}, {}};
}

TEST(ComposeBackupManifest, WritesTheHeadThenOneSectionPerFile)
{
    // Sections come in the order given, each after one blank line, and the last ends in a single
    // line feed.
    const BackupManifestText manifest =
        ComposeBackupManifest(Head(), {{"flash", "flash.hex", 91234, kDigestA},
                                       {"eeprom", "eeprom.hex", 2921, kDigestB},
                                       {"lfuse", "lfuse.raw", 1, kDigestA}});
    EXPECT_EQ(manifest.fault, "");
    EXPECT_EQ(manifest.text, "# Korvel chip backup\n"
                             "[backup]\n"
                             "part=ATmega328P\n"
                             "programmer=usbasp\n"
                             "date=2026-12-18 06:45:12\n"
                             "avrdude=7.1\n"
                             "\n"
                             "[flash]\n"
                             "file=flash.hex\n"
                             "size=91234\n"
                             "sha256=" +
                                 kDigestA +
                                 "\n"
                                 "\n"
                                 "[eeprom]\n"
                                 "file=eeprom.hex\n"
                                 "size=2921\n"
                                 "sha256=" +
                                 kDigestB +
                                 "\n"
                                 "\n"
                                 "[lfuse]\n"
                                 "file=lfuse.raw\n"
                                 "size=1\n"
                                 "sha256=" +
                                 kDigestA + "\n");
}

TEST(ComposeBackupManifest, SaysWhatWasLeftOutAndWhy)
{
    BackupManifestHead head = Head();
    head.programmer = "arduino";
    // An empty version is written as unknown; the reader refuses a key without a value.
    head.avrdude = "";
    // Joined by exactly one blank, since the reader takes two for an empty name between them.
    head.leftOut = {"efuse", "hfuse", "lfuse", "lock"};
    head.leftOutReason = "read through the bootloader programmer \"arduino\", which cannot read "
                         "fuses or lock bits";
    const BackupManifestText manifest =
        ComposeBackupManifest(head, {{"flash", "flash.hex", 0, kDigestA}});
    EXPECT_EQ(manifest.text,
              "# Korvel chip backup\n"
              "[backup]\n"
              "part=ATmega328P\n"
              "programmer=arduino\n"
              "date=2026-12-18 06:45:12\n"
              "avrdude=unknown\n"
              "left_out=efuse hfuse lfuse lock\n"
              "left_out_reason=read through the bootloader programmer \"arduino\", which cannot "
              "read fuses or lock bits\n"
              "\n"
              "[flash]\n"
              "file=flash.hex\n"
              "size=0\n"
              "sha256=" +
                  kDigestA + "\n");
}

TEST(ComposeBackupManifest, RefusesAValueWithALineEnd)
{
    // Written as they are, such values would break out of their line: the avrdude one would open a
    // [flash] section of its own. The list of files is empty and the date is just d, yet the line
    // end is the fault named.
    const std::pair<const char*, BackupManifestHead> cases[] = {
        {"part", {"ATmega\n328P", "usbasp", "d", "7.1", {}, {}}},
        {"programmer", {"ATmega328P", "usb\rasp", "d", "7.1", {}, {}}},
        {"avrdude", {"ATmega328P", "usbasp", "d", "7.1\n[flash]", {}, {}}},
        {"left_out_reason", {"ATmega328P", "usbasp", "d", "7.1", {"lock"}, "why\nnot"}},
    };
    for (const auto& [key, head] : cases) {
        const BackupManifestText manifest = ComposeBackupManifest(head, {});
        EXPECT_EQ(manifest.text, "") << key;
        EXPECT_EQ(manifest.fault, "The value of \"" + std::string(key) + "\" holds a line end");
    }
}

// A value is written exactly when the manifest's reader takes it back as it
// is: each refused value is one the reader refuses in a manifest written by
// hand, each written one comes back unchanged.
TEST(ComposeBackupManifest, RefusesWhatItsReaderRefusesAndWritesWhatItReadsBack)
{
    const std::vector<BackupManifestFile> files{{"flash", "flash.hex", 1, kDigestA}};
    const std::string good = ComposeBackupManifest(Head(), files).text;
    ASSERT_TRUE(ReadBackupManifest(good).Usable());
    // Each pair is a part name and the end of the expected fault, empty where the name is
    // accepted. The first name is split into two literals because the digits 328 would otherwise
    // be read as part of the hex escape. ED A0 80 encodes a surrogate, which UTF-8 does not allow.
    // A tab inside or a blank at the end is kept; a blank at the start is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"ATmega\x01"
         "328P",
         "a control character (byte 0x01)"},
        {"ATmega328P\x7F", "a control character (byte 0x7F)"},
        {"ATmega\xFF", "byte 0xFF, not UTF-8 text"},
        {"ATmega\xC3", "byte 0xC3, not UTF-8 text"},
        {"ATmega\xC0\xAF", "byte 0xC0, not UTF-8 text"},
        {"ATmega\xED\xA0\x80", "byte 0xED, not UTF-8 text"},
        {"", "nothing"},
        {" ATmega328P", "a blank at its start"},
        {"\tATmega328P", "a blank at its start"},
        {"ATmega328P \xC2\xB5\tx ", ""},
        {"ATmega328P \xE2\x80\x93 \xF0\x9F\x94\x8C", ""},
    };
    for (const auto& [value, fault] : cases) {
        BackupManifestHead head = Head();
        head.part = value;
        const BackupManifestText manifest = ComposeBackupManifest(head, files);
        std::string byHand = good;
        // 15 is the length of part=ATmega328P, so the whole value is exchanged and the rest stays
        // valid; the reader's verdict then depends on the value alone.
        byHand.replace(byHand.find("part=ATmega328P"), 15, "part=" + value);
        const ManifestReading reading = ReadBackupManifest(byHand);
        if (fault.empty()) {
            EXPECT_EQ(manifest.fault, "") << value;
            EXPECT_EQ(manifest.text, byHand) << value;
            ASSERT_TRUE(reading.Usable()) << value << ": " << reading.fault;
            EXPECT_EQ(reading.manifest.part, value);
        } else {
            EXPECT_EQ(manifest.fault, "The value of \"part\" holds " + fault) << value;
            EXPECT_EQ(manifest.text, "") << value;
            EXPECT_FALSE(reading.Usable()) << value;
        }
    }
}

TEST(ManifestDate, IsLocalTimeWithLeadingZeros)
{
    std::tm local{};
    // tm counts years from 1900 and months from 0, so month 0 comes out as 01 and month 11 as 12.
    // Second 60 is printed as given, not carried into the next minute.
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    EXPECT_EQ(ManifestDate(local), "2027-01-02 03:04:05");
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 60; // a leap second
    EXPECT_EQ(ManifestDate(local), "2027-12-31 23:59:60");
}

} // namespace
