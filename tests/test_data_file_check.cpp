/*
 * Checks CheckDataFile, which decides whether the content of a file fits its declared format and
 * the memory it is meant for. Each test is a table of file contents with the expected result, and
 * Expect runs one row and compares it. Record files are put together from hand-written lines, and
 * ELF files come from a fixture and are then damaged one field at a time. Expected fault texts are
 * compared in full, so a change of wording has to be made here too.
 */
#include "operations/data_file_check.h"

#include "avr_elf_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Records written out by hand, checksums and all.
constexpr const char* kData16 = ":10000000000102030405060708090A0B0C0D0E0F78"; // 0x0000, 16 bytes
// All bytes of an Intel HEX record, checksum included, add up to 0 modulo 256. Here 04 + 00 + 10 +
// 00 + AA + BB + CC + DD is 0x322, so the last byte must be 0x100 - 0x22 = 0xDE.
constexpr const char* kData4 = ":04001000AABBCCDDDE";                          // 0x0010, 4 bytes
constexpr const char* kEnd = ":00000001FF";
// S-records use the inverted low byte of the sum instead: 06 + 00 + 00 + 68 + 64 + 72 is 0x144,
// and 0x44 inverted is 0xBB.
constexpr const char* kSrecHeader = "S0060000686472BB";
constexpr const char* kS1Data16 = "S1130000000102030405060708090A0B0C0D0E0F74";
// The count 05 covers everything after itself: two address bytes, two data bytes and the checksum.
constexpr const char* kS1Data2 = "S1050010AABB85"; // 0x0010, 2 bytes
constexpr const char* kS9 = "S9030000FC";

// Puts the ending after the last line too; the case without a final line ending is therefore built
// by hand. Views carry their length, so a line may contain a zero byte.
std::string Lines(std::initializer_list<std::string_view> lines, const char* ending = "\n")
{
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += ending;
    }
    return text;
}

struct Case
{
    const char* name;
    std::string text;
    DataFormat format;
    // Size of the memory in bytes. Without a value the upper limit is not checked.
    std::optional<std::uint64_t> size;
    // Empty when the file is good; else the whole fault.
    std::string fault;
    // Counted from 1, blank lines included. 0 when the file is good or when the fault concerns the
    // file as a whole.
    std::size_t line;
    std::uint64_t dataBytes = 0;
    std::uint64_t end = 0;
};

// Runs one row. The trace adds the row's name to each failure message, and Usable() has to agree
// with the fault text being empty.
void Expect(const Case& c)
{
    SCOPED_TRACE(c.name);
    // The last argument is the name of the memory, which reappears in the faults about data beyond
    // its end.
    const DataFileCheck check = CheckDataFile(c.text, c.format, c.size, "flash of the ATtiny85");
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.Usable(), c.fault.empty());
    EXPECT_EQ(check.line, c.line);
    // Counts and end are compared for good files only; the rows with a fault leave them at 0
    // without claiming anything.
    if (c.fault.empty()) {
        EXPECT_EQ(check.dataBytes, c.dataBytes);
        EXPECT_EQ(check.end, c.end);
    }
}

TEST(CheckDataFile, GoodIntelHexGivesItsDataCountAndEnd)
{
    using enum DataFormat;
    // The end is one past the highest address, whatever the order or the gaps: 4 bytes at 0x1FFC
    // end at 8192 though a lower record follows. A linear address record shifts its value by 16
    // bits, a segment record multiplies it by 16, so 0x0001 and 0x1000 both give the base 0x10000
    // and the end 0x10014.
    const Case cases[] = {
        {"LF", Lines({kData16, kData4, kEnd}), IntelHex, 8192, "", 0, 20, 0x14},
        {"CR LF, blank lines, blanks after records",
         Lines({"", kData16, "  ", ":04001000AABBCCDDDE \t", "", kEnd, ""}, "\r\n"), IntelHex, 8192,
         "", 0, 20, 0x14},
        {"no line ending at the end", std::string(kData16) + "\n" + kEnd, IntelHex, 8192, "", 0, 16,
         0x10},
        {"small letters", Lines({":04001000aabbccddde", kEnd}), IntelHex, 8192, "", 0, 4, 0x14},
        {"a gap: the end is the highest address", Lines({":041FFC0001020304D7", kData4, kEnd}),
         IntelHex, 8192, "", 0, 8, 8192},
        {"extended linear address", Lines({":020000040001F9", kData4, kEnd}), IntelHex,
         std::nullopt, "", 0, 4, 0x10014},
        {"extended segment address", Lines({":020000021000EC", kData4, kEnd}), IntelHex,
         std::nullopt, "", 0, 4, 0x10014},
        {"start addresses are no data",
         Lines({":0400000300000000F9", kData4, ":0400000500000000F7", kEnd}), IntelHex, 8192, "", 0,
         4, 0x14},
        {"no part: no size", Lines({":041FFD0001020304D6", kEnd}), IntelHex, std::nullopt, "", 0, 4,
         8193},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

TEST(CheckDataFile, IntelHexFaultNamesTheFirstFaultyLine)
{
    using enum DataFormat;
    // Some rows hold two faults and so fix the order of the checks: with the length field changed
    // to 05 the checksum is wrong as well, but the length is reported. The zero byte replaces one
    // digit, which keeps the digit count even, so the odd-count fault cannot hide it. Data may
    // fill the memory exactly; 4 bytes at 0x1FFD reach byte 8,193, one too many.
    const Case cases[] = {
        {"no colon", Lines({kData16, "04001000AABBCCDDDE", kEnd}), IntelHex, 8192,
         "line 2: does not start with ':'", 2},
        {"blank before the colon", Lines({kData16, " :04001000AABBCCDDDE", kEnd}), IntelHex, 8192,
         "line 2: does not start with ':'", 2},
        {"odd digits", Lines({kData16, ":04001000AABBCCDDD", kEnd}), IntelHex, 8192,
         "line 2: an odd number of hex digits", 2},
        {"not hex", Lines({":04001000AABBCGDDDE", kEnd}), IntelHex, 8192,
         "line 1: 'G', not a hex digit", 1},
        {"a control byte", Lines({std::string_view(":04001000AABB\0CDDDE", 19), kEnd}), IntelHex,
         8192, "line 1: byte 0x00, not a hex digit", 1},
        {"too short", Lines({kData16, ":00", kEnd}), IntelHex, 8192,
         "line 2: too short for a record", 2},
        {"length field", Lines({":05001000AABBCCDDDE", kEnd}), IntelHex, 8192,
         "line 1: the length field says 5 data bytes, the record holds 4", 1},
        {"checksum, line counted across CR LF and blank lines",
         Lines({kData16, "", ":04001000AABBCCDDDF", kEnd}, "\r\n"), IntelHex, 8192,
         "line 3: the checksum is 0xDF, the record needs 0xDE", 3},
        {"record type", Lines({kData16, ":00000006FA", kEnd}), IntelHex, 8192,
         "line 2: record type 0x06 is none of 0x00 to 0x05", 2},
        {"address record of one byte", Lines({":0100000400FB", kData4, kEnd}), IntelHex, 8192,
         "line 1: a record of type 0x04 holds 2 bytes, not 1", 1},
        {"no end record", Lines({kData16, kData4}), IntelHex, 8192, "no end record", 0},
        {"only blank lines", "\n \r\n\n", IntelHex, 8192, "no end record", 0},
        {"record after the end", Lines({kData16, kEnd, "", kData4}), IntelHex, 8192,
         "line 4: a record after the end record", 4},
        {"nothing but the end record", Lines({kEnd}), IntelHex, 8192, "no data records", 0},
        {"empty", "", IntelHex, 8192, "the file is empty", 0},
        {"one byte beyond the part", Lines({":041FFD0001020304D6", kEnd}), IntelHex, 8192,
         "its data reaches byte 8,193, beyond the 8,192 bytes of flash of the ATtiny85", 0},
        {"beyond through an address record", Lines({":020000040001F9", kData4, kEnd}), IntelHex,
         32768, "its data reaches byte 65,556, beyond the 32,768 bytes of flash of the ATtiny85",
         0},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

TEST(CheckDataFile, SRecordsAreCheckedAlike)
{
    using enum DataFormat;
    // S1, S2 and S3 carry addresses of two, three and four bytes. Header and count records add
    // nothing to the data: 16 + 2 bytes give 18, and the end is 0x10 + 2 = 0x12. As with Intel
    // HEX, a wrong count is reported before the checksum that it also spoils.
    const Case cases[] = {
        {"S0, S1, S5, S9", Lines({kSrecHeader, kS1Data16, kS1Data2, "S5030002FA", kS9}), SRecord,
         8192, "", 0, 18, 0x12},
        {"S2 and S8, CR LF", Lines({"S2060100000102F5", "S804000000FB"}, "\r\n"), SRecord,
         std::nullopt, "", 0, 2, 0x10002},
        {"S3 and S7", Lines({"S307000000200102D5", "S70500000000FA"}), SRecord, 8192, "", 0, 2,
         0x22},
        {"no S", Lines({kSrecHeader, "1130000000102030405060708090A0B0C0D0E0F74", kS9}), SRecord,
         8192, "line 2: does not start with 'S'", 2},
        {"S4", Lines({"S4030000FC", kS9}), SRecord, 8192,
         "line 1: no record type S0 to S9 (but S4)", 1},
        {"no type", Lines({kS1Data2, "S", kS9}), SRecord, 8192,
         "line 2: no record type S0 to S9 (but S4)", 2},
        {"count", Lines({kSrecHeader, "S1060010AABB85", kS9}), SRecord, 8192,
         "line 2: the count says 6 bytes, the record holds 5", 2},
        {"checksum", Lines({kSrecHeader, kS1Data16, "S1050010AABB86", kS9}), SRecord, 8192,
         "line 3: the checksum is 0x86, the record needs 0x85", 3},
        {"shorter than its address", Lines({"S20300FC", kS9}), SRecord, 8192,
         "line 1: too short for an S2 record", 1},
        {"not hex", Lines({"S1050010AXBB85", kS9}), SRecord, 8192, "line 1: 'X', not a hex digit",
         1},
        {"no termination", Lines({kSrecHeader, kS1Data16}), SRecord, 8192, "no end record", 0},
        {"record after the termination", Lines({kS1Data16, kS9, kS1Data2}), SRecord, 8192,
         "line 3: a record after the end record", 3},
        {"header only", Lines({kSrecHeader, kS9}), SRecord, 8192, "no data records", 0},
        {"beyond the part", Lines({"S1051FFF0102D9", kS9}), SRecord, 8192,
         "its data reaches byte 8,193, beyond the 8,192 bytes of flash of the ATtiny85", 0},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

TEST(CheckDataFile, RawBinaryIsItsSize)
{
    using enum DataFormat;
    // Raw content is not interpreted, so two valid HEX records count as plain bytes: 43 + 1 and 11
    // + 1 characters with their line feeds make 56.
    const Case cases[] = {
        {"fits exactly", std::string(8192, '\0'), RawBinary, 8192, "", 0, 8192, 8192},
        {"records are bytes too", Lines({kData16, kEnd}), RawBinary, 8192, "", 0, 56, 56},
        {"one byte over", std::string(8193, '\xFF'), RawBinary, 8192,
         "its data reaches byte 8,193, beyond the 8,192 bytes of flash of the ATtiny85", 0},
        {"empty", "", RawBinary, 8192, "the file is empty", 0},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

TEST(CheckDataFile, ElfIsAnAvrProgramFileWithItsLoadableBytes)
{
    using enum DataFormat;
    const std::string code(600, '\x0C');
    // Type 1 marks a loadable segment; the note below has type 4, so its 5 bytes must not be
    // counted.
    const ElfSegment eeprom{1, 0x810000, "\x01\x02\x03\x04"};
    const ElfSegment note{4, 0, "notes"};
    // Each damaged file starts from a valid one, so the changed field is the only reason for its
    // fault.
    std::string wrongClass = AvrElf({{1, 0, code}});
    wrongClass[4] = 2; // 64-bit
    std::string bigEndian = AvrElf({{1, 0, code}});
    bigEndian[5] = 2;
    // 52 bytes of ELF header, 32 of program header and 599 of the 600 code bytes: the segment
    // lacks its last byte.
    const std::string cutSegment = AvrElf({{1, 0, code}}).substr(0, 52 + 32 + 599);
    std::string tableOutside = AvrElf({});
    // Offset 44 holds the 16-bit number of program headers.
    PutLittleEndian(tableOutside, 44, 1, 2); // one program header, none there
    // Linkers may load the headers too: a segment from byte 0 to the end.
    std::string wholeFile = AvrElf({{1, 0, code}});
    // In a 32-bit program header the file offset is at 4 and the size in the file at 16. Both are
    // changed, so the segment covers the 684 bytes from the start of the file to its end.
    PutLittleEndian(wholeFile, 52 + 4, 0, 4);
    PutLittleEndian(wholeFile, 52 + 16, static_cast<std::uint32_t>(wholeFile.size()), 4);
    // Two segments may load the same bytes to two addresses: both count.
    std::string sameBytesTwice = AvrElf({{1, 0, code}, {1, 0x1000, code}});
    // With two program headers the first segment's bytes start at 52 + 64. The second header, 32
    // bytes further on, is pointed at them as well.
    PutLittleEndian(sameBytesTwice, 52 + 32 + 4, 52 + 64, 4);
    // The first row has 600 bytes of code for a size of 512 and is still good: for ELF the size is
    // not compared and the end stays 0. Loadable bytes are added up over the segments, such as 600
    // + 4 for code and EEPROM, and a total of 0 is a fault even if an empty loadable segment
    // exists.
    const Case cases[] = {
        // The size and the addresses are avrdude's to map to the memories.
        {"code", AvrElf({{1, 0, code}}), Elf, 512, "", 0, 600, 0},
        {"code and EEPROM, other segments not counted", AvrElf({{1, 0, code}, eeprom, note}), Elf,
         8192, "", 0, 604, 0},
        {"a segment over the whole file", wholeFile, Elf, 8192, "", 0, 52 + 32 + 600, 0},
        {"two segments over the same bytes", sameBytesTwice, Elf, 8192, "", 0, 1200, 0},
        {"no loadable segment", AvrElf({note}), Elf, 8192, "no loadable segments", 0},
        {"empty segments only", AvrElf({{1, 0x800100, ""}}), Elf, 8192, "no loadable segments", 0},
        {"not ELF", Lines({kData16, kEnd}), Elf, 8192, "not an ELF file", 0},
        {"header cut short", AvrElf({{1, 0, code}}).substr(0, 51), Elf, 8192,
         "the ELF header is cut short", 0},
        {"64-bit", wrongClass, Elf, 8192, "not a 32-bit little-endian ELF file, as avr-gcc makes",
         0},
        {"big-endian", bigEndian, Elf, 8192,
         "not a 32-bit little-endian ELF file, as avr-gcc makes", 0},
        {"ARM", AvrElf({{1, 0, code}}, 40), Elf, 8192,
         "an ELF file for another processor than the AVR", 0},
        {"program headers outside", tableOutside, Elf, 8192,
         "its program headers lie outside the file", 0},
        {"segment cut short", cutSegment, Elf, 8192, "a loadable segment lies outside the file", 0},
        {"empty", "", Elf, 8192, "the file is empty", 0},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

} // namespace
