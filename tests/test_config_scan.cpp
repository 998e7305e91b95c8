/*
 * Checks the scanners that pull programmer and part definitions out of avrdude configuration text.
 * Most tests build a small configuration in a string, pass it to ScanProgrammers or ScanParts and
 * compare the entries, which come back in the order of their blocks. They pin down where a block
 * begins and ends, how sizes and signatures are converted, and how a block that names a parent
 * fills its gaps from it. The last group runs the same scanners over the configuration installed
 * on the machine and is skipped where there is none.
 */
#include "catalogue/config_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reduces a scan to its ids in scan order, duplicates included, so that one comparison of vectors
// checks count, order and names together.
std::vector<std::string> ProgrammerIds(std::string_view text)
{
    std::vector<std::string> ids;
    for (const ProgrammerEntry& entry : ScanProgrammers(text)) {
        ids.push_back(entry.id);
    }
    return ids;
}

// The same reduction for parts. Running it on the text that ProgrammerIds gets shows that the two
// scans stop independently.
std::vector<std::string> PartIds(std::string_view text)
{
    std::vector<std::string> ids;
    for (const PartEntry& entry : ScanParts(text)) {
        ids.push_back(entry.id);
    }
    return ids;
}

using Ids = std::vector<std::string>;

TEST(ScanBlocks, FindDefinitionsAndStopWhereThePartSays)
{
    struct Case
    {
        const char* name;
        // A std::string and not a pointer, so that a text can carry a zero byte. The case that
        // needs this passes the length 44: 22 characters, the zero byte, and 21 characters of a
        // second block that must not be found.
        std::string text;
        Ids programmers;
        Ids parts;
    };
    // A block opens at a line feed followed directly by its word, so a definition at the very
    // start of the text is missed, while "programmers" and "partial" open one too. A block without
    // an id ends its scan: "c" is not reached after the nameless block, yet the part "p1" still
    // is. An id without quotes does not end the scan but gives an entry whose id is empty.
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"first line has no line feed before it",
         "programmer id = \"first\";\nprogrammer id = \"second\";\n",
         {"second"},
         {}},
        {"block without id ends that scan only",
         "\nprogrammer id = \"a\";\nprogrammer desc = \"nothing\";\nprogrammer id = \"c\";\n"
         "part id = \"p1\";\n",
         {"a"},
         {"p1"}},
        {"part without id ends the part scan",
         "\npart id = \"p1\";\npart desc = \"x\";\npart id = \"p3\";\n",
         {},
         {"p1"}},
        {"duplicates stay", "\nprogrammer id = \"a\";\nprogrammer id = \"a\";\n", {"a", "a"}, {}},
        {"longer words open blocks too",
         "\nprogrammers id = \"a\";\npartial id = \"b\";\n",
         {"a"},
         {"b"}},
        {"raw id without quotes",
         "\nprogrammer id = bare;\npart id = bare; desc = \"D\";\n",
         {""},
         {""}},
        {"zero byte ends the text",
         std::string("\nprogrammer id = \"a\";\n\0\nprogrammer id = \"b\";\n", 44),
         {"a"},
         {}},
        {"carriage returns",
         "\r\nprogrammer\r\n  id = \"a\";\r\n  type = \"serial\";\r\n",
         {"a"},
         {}},
    };
    for (const Case& c : cases) {
        // EXPECT and not ASSERT, so the remaining cases still run after a failure; the case name
        // tells which one it was.
        EXPECT_EQ(ProgrammerIds(c.text), c.programmers) << c.name;
        EXPECT_EQ(PartIds(c.text), c.parts) << c.name;
    }
}

TEST(ScanProgrammers, ReadsIdDescriptionAndTrimmedType)
{
    // The "#" line in front supplies the line feed that the first block needs. A description loses
    // its quotes, but a type is the raw text between "=" and ";" and keeps them. Trimming it
    // removes blanks and leaves the tab in the second block.
    const auto entries = ScanProgrammers("#\nprogrammer\n  id = \"stk500\";\n"
                                         "  desc = \"Atmel STK500\";\n  type  =  \"stk500\"  ;\r\n"
                                         "programmer\n  id = \"tab\";\n  type =\t\"x\";\n");
    // Ends the test here if an entry is missing, since the lines below would index past the
    // vector.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].desc, "Atmel STK500");
    EXPECT_EQ(entries[0].type, "\"stk500\""); // blanks only are trimmed
    EXPECT_EQ(entries[1].desc, "");
    EXPECT_EQ(entries[1].type, "\t\"x\"");
}

TEST(ScanProgrammers, LastBlockReadsOnIntoWhatFollows)
{
    // "part" is no boundary for a programmer block. The last programmer therefore runs on to the
    // end of the text and picks up the desc and type of the part behind it. Mind this when adding
    // blocks to a test text: what follows the last programmer can fill its empty fields.
    const auto entries = ScanProgrammers("\nprogrammer\n  id = \"last\";\n\n"
                                         "part\n  desc = \"ATtiny\";\n  type = \"avr\";\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].desc, "ATtiny");
    EXPECT_EQ(entries[0].type, "\"avr\"");
}

TEST(ScanParts, ReadsSizesAndFlags)
{
    // Each memory tries another way to write a size. In "flash" the size is not the first setting,
    // so the scan has to look past "paged". The has... fields hold the low byte of the size and
    // not just 0 or 1: 256 is 0x100 and gives 0, -3 is 0xFFFFFFFD and gives 0xFD, and 4 stays 4.
    const std::string text = "\npart\n  id = \"t\";\n  desc = \"Test\";\n"
                             "  memory \"flash\"\n    paged = yes;\n    size = 8192;\n  ;\n"
                             "  memory \"fuse\"\n    size = 256;\n  ;\n"
                             "  memory \"lfuse\"\n    size\t= 1;\n  ;\n"
                             "  memory \"hfuse\"\n    size = 0X1;\n  ;\n"
                             "  memory \"lock\"\n    size = 1;\n  ;\n"
                             "  memory \"calibration\"\n    size = 0x4;\n  ;\n"
                             "  memory \"efuse\"\n    size = -3;\n  ;\n";
    const auto parts = ScanParts(text);
    ASSERT_EQ(parts.size(), 1u);
    const PartEntry& p = parts[0];
    EXPECT_EQ(p.flashSize, 8192);
    EXPECT_EQ(p.eepromSize, 0); // not named
    EXPECT_EQ(p.hasFuse, 0);    // 256: low byte zero
    EXPECT_EQ(p.hasLfuse, 0);   // tab instead of blank after "size"
    EXPECT_EQ(p.hasHfuse, 1);   // hexadecimal
    EXPECT_EQ(p.hasLock, 1);
    EXPECT_EQ(p.hasCalibration, 4);
    EXPECT_EQ(p.hasEfuse, 0xFD); // low byte of -3
}

TEST(ScanParts, MemoryOrderDoesNotMatterAndFirstNameCounts)
{
    // "eeprom" stands before "flash" and again after it: the first size, 512, has to win over the
    // later 9.
    const auto parts = ScanParts("\npart\n  id = \"t\";\n"
                                 "  memory \"eeprom\"\n    size = 512;\n  ;\n"
                                 "  memory \"flash\"\n    size = 2048;\n  ;\n"
                                 "  memory \"eeprom\"\n    size = 9;\n  ;\n");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].eepromSize, 512);
    EXPECT_EQ(parts[0].flashSize, 2048);
}

TEST(ReadSize, FollowsAtoiAndHexadecimal)
{
    // Leading blanks are skipped, "0x" and "0X" switch to hexadecimal, and reading stops at the
    // first character that is no digit, so "12abc" gives 12. Text without digits gives 0. Values
    // beyond 32 bits stop at the nearest limit instead of wrapping. The lowest one is written as a
    // subtraction because 2147483648 does not fit a 32-bit int.
    const std::pair<const char*, std::int32_t> cases[] = {
        {" 32768", 32768},
        {"0x8000", 32768},
        {"  0XfF ", 255},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"-5", -5},
        {"+7", 7},
        {"0x", 0},
        {"99999999999", 2147483647},
        {"0xFFFFFFFFFF", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        // The quotes in the message make leading blanks and the empty text visible.
        EXPECT_EQ(ReadSize(text), expected) << '"' << text << '"';
    }
}

// Definitions that name a parent take what they do not give themselves.
TEST(ScanInheritance, ChildTakesWhatItDoesNotGive)
{
    // A chain of three generations, followed by parents that lead nowhere: one that does not
    // exist, two parts that name each other, and one that names itself. The "efuse" of m328pb has
    // a setting but no size, whereas its "eeprom" gives the size 0; the first must inherit and the
    // second must not.
    const std::string text =
        "\npart\n  desc = \"ATmega328\";\n  id = \"m328\";\n"
        "  memory \"eeprom\"\n    size = 1024;\n  ;\n"
        "  memory \"flash\"\n    size = 0x8000;\n  ;\n"
        "  memory \"efuse\"\n    size = 1;\n  ;\n"
        "\npart parent \"m328\"\n  desc = \"ATmega328P\";\n  id = \"m328p\";\n;\n"
        "\npart parent \"M328P\"\n  id = \"m328pb\";\n"
        "  memory \"efuse\"\n    write = \"x\";\n  ;\n"
        "  memory \"eeprom\"\n    size = 0;\n  ;\n"
        "\npart parent \"nowhere\"\n  desc = \"Orphan\";\n  id = \"orphan\";\n"
        "\npart parent \"loop2\"\n  desc = \"Loop 1\";\n  id = \"loop1\";\n"
        "\npart parent \"loop1\"\n  desc = \"Loop 2\";\n  id = \"loop2\";\n"
        "\npart parent \"self\"\n  desc = \"Self\";\n  id = \"self\";\n";
    const auto parts = ScanParts(text);
    // The indexes below follow the order of the blocks: 0 is m328, 1 m328p, 2 m328pb, 3 orphan, 4
    // loop1, 5 loop2 and 6 self. A block inserted in the middle shifts them.
    ASSERT_EQ(parts.size(), 7u);
    const PartEntry& m328p = parts[1];
    EXPECT_EQ(m328p.desc, "ATmega328P");
    EXPECT_EQ(m328p.flashSize, 32768);
    EXPECT_EQ(m328p.eepromSize, 1024);
    EXPECT_EQ(m328p.hasEfuse, 1);
    const PartEntry& m328pb = parts[2]; // grandchild, parent named in other letter case
    EXPECT_EQ(m328pb.desc, "ATmega328P");
    EXPECT_EQ(m328pb.flashSize, 32768);
    EXPECT_EQ(m328pb.hasEfuse, 1);      // named without a size: the parent's size
    EXPECT_EQ(m328pb.eepromSize, 0);    // its own size, even when 0
    EXPECT_EQ(parts[3].flashSize, 0);   // unknown parent
    EXPECT_EQ(parts[4].desc, "Loop 1"); // a cycle ends, never hangs
    EXPECT_EQ(parts[6].flashSize, 0);
}

TEST(ScanInheritance, ProgrammerTypeComesFromTheParent)
{
    // The second programmer gives no type, and the comment line behind it still belongs to its
    // block. A search for "type =" that ignored where the word starts would find "connection_type
    // = usb" there and hide the inherited type.
    const std::string text =
        "\nprogrammer\n  id = \"ft2232h\";\n  desc = \"FT2232H\";\n  type = \"avrftdi\";\n"
        "  connection_type = usb;\n;\n"
        "\nprogrammer parent \"ft2232h\"\n  id = \"avrftdi\";\n  desc = \"Generic\";\n;\n"
        "# we make connection_type = usb the default\n"
        "\nprogrammer parent \"ft2232h\"\n  id = \"own\";\n  type = \"mine\";\n;\n";
    const auto entries = ScanProgrammers(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].desc, "Generic");
    // "connection_type" in a comment is not the block's own type.
    EXPECT_EQ(entries[1].type, "\"avrftdi\"");
    // Inheritance works field by field: this block takes the description from its parent but keeps
    // its own type.
    EXPECT_EQ(entries[2].desc, "FT2232H");
    EXPECT_EQ(entries[2].type, "\"mine\"");
}

TEST(ScanParts, SignatureIsTheBlocksOwnEntryOrInherited)
{
    struct Case
    {
        const char* name;
        std::string text; // the last part's signature is checked
        // Raw bytes in the order of the entry, so a readable signature has length 3. An empty
        // string means no signature.
        std::string signature;
    };
    // The parent holds both a memory named "signature" and the real entry, so the cases built on
    // it also show that the memory is not taken for the entry.
    const std::string parent = "\npart\n  id = \"m328\";\n"
                               "  memory \"signature\"\n    size = 3;\n  ;\n"
                               "  signature = 0x1e 0x95 0x14;\n";
    // Bytes may be decimal or hexadecimal, with blanks or tabs between them: 30 149 15 equals 0x1E
    // 0x95 0x0F. One bad byte, such as 0x9g or 0x100 (256), voids the whole signature. An entry
    // that is present but unreadable still counts as the block's own, so "signature = ;" gives an
    // empty result and not the parent's bytes.
    const Case cases[] = {
        {"own entry", "\npart\n  id = \"p\";\n  signature\t=  0x1E 0x95\t0x0f ;\r\n",
         "\x1E\x95\x0F"},
        {"decimal bytes", "\npart\n  id = \"p\";\n  signature = 30 149 15;\n", "\x1E\x95\x0F"},
        {"memory name, comment and longer key are passed over",
         "\npart\n  id = \"p\";\n  memory \"signature\" size = 3; ;\n"
         "#  signature = 0x00 0x00 0x00;\n  signature_bytes = 0x01;\n"
         "  signature = 0x1e 0x90 0x01;\n",
         "\x1E\x90\x01"},
        {"none", "\npart\n  id = \"p\";\n  memory \"signature\"\n    size = 3;\n  ;\n", ""},
        {"a byte that is no number", "\npart\n  id = \"p\";\n  signature = 0x1e 0x9g 0x01;\n", ""},
        {"a byte beyond 255", "\npart\n  id = \"p\";\n  signature = 0x1e 0x100 0x01;\n", ""},
        {"from the parent", parent + "\npart parent \"m328\"\n  id = \"m328p\";\n", "\x1E\x95\x14"},
        {"from the grandparent",
         parent + "\npart parent \"m328\"\n  id = \"c\";\n\npart parent \"c\"\n  id = \"g\";\n",
         "\x1E\x95\x14"},
        {"own entry overrules the parent's",
         parent + "\npart parent \"m328\"\n  id = \"m328p\";\n  signature = 0x1e 0x95 0x0f;\n",
         "\x1E\x95\x0F"},
        {"own unreadable entry is not the parent's",
         parent + "\npart parent \"m328\"\n  id = \"m328p\";\n  signature = ;\n", ""},
    };
    for (const Case& c : cases) {
        const auto parts = ScanParts(c.text);
        // back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(parts.empty()) << c.name;
        EXPECT_EQ(parts.back().signature, c.signature) << c.name;
    }
}

TEST(ScanInheritance, ProgrammingModesAreTheBlocksOwnOrInherited)
{
    // The modes stay text: blanks around the value go, but the order and the "|" inside remain as
    // written.
    const std::string text =
        "\nprogrammer\n  id = \"isp\";\n  prog_modes  = PM_TPI | PM_ISP ;\n;\n"
        "\nprogrammer parent \"isp\"\n  id = \"child\";\n;\n"
        "\nprogrammer parent \"isp\"\n  id = \"boot\";\n  prog_modes = PM_SPM;\n;\n"
        "\nprogrammer\n  id = \"none\";\n  # prog_modes = PM_ISP;\n;\n"
        "\npart\n  id = \"m8\";\n  prog_modes = PM_SPM | PM_ISP;\n"
        "  memory \"flash\"\n    size = 8192;\n  ;\n"
        "\npart parent \"m8\"\n  id = \"m8a\";\n;\n";
    const auto programmers = ScanProgrammers(text);
    ASSERT_EQ(programmers.size(), 4u);
    EXPECT_EQ(programmers[0].progModes, "PM_TPI | PM_ISP");
    EXPECT_EQ(programmers[1].progModes, "PM_TPI | PM_ISP");
    // An own value replaces the inherited one as a whole; the modes of the parent are not merged
    // in.
    EXPECT_EQ(programmers[2].progModes, "PM_SPM");
    EXPECT_EQ(programmers[3].progModes, ""); // a comment is no value
    const auto parts = ScanParts(text);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].progModes, "PM_SPM | PM_ISP");
    EXPECT_EQ(parts[1].progModes, "PM_SPM | PM_ISP");
}

// Spot checks on the avrdude.conf that Debian installs with avrdude.
class RealConfiguration : public testing::Test
{
protected:
    // A skip in SetUp keeps the test body from running, so the tests below can rely on m_text
    // having been read from the file.
    void SetUp() override
    {
        // Binary mode hands the scanners the bytes as stored, with no conversion of line endings.
        std::ifstream file("/etc/avrdude.conf", std::ios::binary);
        if (!file) {
            GTEST_SKIP() << "no /etc/avrdude.conf";
        }
        std::stringstream content;
        content << file.rdbuf();
        m_text = content.str();
    }

    // Returns the first part with exactly this description, or null if there is none. The pointer
    // leads into the caller's vector and is valid only as long as that vector lives unchanged.
    const PartEntry* Part(const std::string& desc, const std::vector<PartEntry>& parts) const
    {
        for (const PartEntry& part : parts) {
            if (part.desc == desc) {
                return &part;
            }
        }
        return nullptr;
    }

    std::string m_text;
};

TEST_F(RealConfiguration, ArduinoProgrammer)
{
    const auto programmers = ScanProgrammers(m_text);
    // A lower bound, so programmers may be added to the installed configuration without breaking
    // the test.
    EXPECT_GT(programmers.size(), 100u);
    const auto arduino = std::find_if(programmers.begin(), programmers.end(),
                                      [](const ProgrammerEntry& p) { return p.id == "arduino"; });
    ASSERT_NE(arduino, programmers.end());
    EXPECT_EQ(arduino->desc, "Arduino for bootloader using STK500 v1 protocol");
    EXPECT_EQ(arduino->type, "\"arduino\"");
    EXPECT_EQ(arduino->progModes, "PM_SPM");
    // Holds after inheritance: a programmer may leave out its type or description as long as a
    // parent gives it.
    for (const ProgrammerEntry& programmer : programmers) {
        EXPECT_FALSE(programmer.type.empty()) << programmer.id;
        EXPECT_FALSE(programmer.desc.empty()) << programmer.id;
    }
}

TEST_F(RealConfiguration, PartsDefinedThroughAParent)
{
    const auto parts = ScanParts(m_text);
    // An exact count, tied to the installed configuration: it has to be adjusted when that gains
    // or loses parts.
    EXPECT_EQ(parts.size(), 321u);
    struct Expected
    {
        const char* desc;
        std::int32_t flash;
        std::int32_t eeprom;
        // Whether the part has the memory at all. The scanned fields hold size bytes, so they are
        // compared with 0 below.
        bool fuse, lfuse, hfuse, efuse, lock, calibration;
    };
    const Expected expected[] = {
        {"ATmega328P", 32768, 1024, false, true, true, true, true, true},
        {"ATmega328", 32768, 1024, false, true, true, true, true, true},
        {"ATtiny85", 8192, 512, false, true, true, true, true, true},
        {"ATmega2560", 262144, 4096, false, true, true, true, true, true},
        {"ATtiny13", 1024, 64, false, true, true, false, true, true},
    };
    for (const Expected& e : expected) {
        const PartEntry* part = Part(e.desc, parts);
        // Part gives null for an unknown description, so this must come before the pointer is
        // used.
        ASSERT_NE(part, nullptr) << e.desc;
        EXPECT_EQ(part->flashSize, e.flash) << e.desc;
        EXPECT_EQ(part->eepromSize, e.eeprom) << e.desc;
        EXPECT_EQ(part->hasFuse != 0, e.fuse) << e.desc;
        EXPECT_EQ(part->hasLfuse != 0, e.lfuse) << e.desc;
        EXPECT_EQ(part->hasHfuse != 0, e.hfuse) << e.desc;
        EXPECT_EQ(part->hasEfuse != 0, e.efuse) << e.desc;
        EXPECT_EQ(part->hasLock != 0, e.lock) << e.desc;
        EXPECT_EQ(part->hasCalibration != 0, e.calibration) << e.desc;
    }
    for (const PartEntry& part : parts) {
        EXPECT_FALSE(part.desc.empty()) << part.id;
    }
}

TEST_F(RealConfiguration, Signatures)
{
    const auto parts = ScanParts(m_text);
    // Two descriptions may share a signature, as ATmega328P and LGT8F328P do, so a signature alone
    // does not identify a part.
    const std::pair<const char*, std::string> expected[] = {
        {"ATmega328P", "\x1E\x95\x0F"}, {"LGT8F328P", "\x1E\x95\x0F"},
        {"ATmega168", "\x1E\x94\x06"},  {"ATtiny85", "\x1E\x93\x0B"},
        {"ATmega2560", "\x1E\x98\x01"},
    };
    for (const auto& [desc, signature] : expected) {
        const PartEntry* part = Part(desc, parts);
        ASSERT_NE(part, nullptr) << desc;
        EXPECT_EQ(part->signature, signature) << desc;
    }
    // Only the templates that others build on (".xmega" and the like) have
    // no signature of their own.
    for (const PartEntry& part : parts) {
        // An unreadable signature comes back empty, so a length of 3 also proves that the entry
        // was understood.
        EXPECT_EQ(part.signature.size(), part.id.starts_with(".") ? 0u : 3u) << part.id;
    }
}

} // namespace
