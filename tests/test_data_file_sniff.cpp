/*
 * Runs two tables of cases. The first gives byte strings to SniffDataFile and compares the kind it
 * finds; the second sets each kind against four chosen formats in ContradictsFormat. The closing
 * checks tie the two enums together through FormatOfKind.
 */
#include "operations/data_file_sniff.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(SniffDataFile, TellsRecordsElfTextAndBinaryApart)
{
    using enum DataFileKind;
    // Strings holding zero bytes carry an explicit length, since construction from a bare literal
    // stops at the first zero: "abc\0def" would shrink to "abc" and lose the byte this case is
    // about. The ELF literal is split after \x7F because E is a hex digit and would join the
    // escape.
    const std::pair<std::string, DataFileKind> cases[] = {
        {":10000000000102030405060708090A0B0C0D0E0F78\n:00000001FF\n", IntelHex},
        {"\r\n\r\n  :00000001FF  \r\n", IntelHex},
        {":00000001ff", IntelHex},
        {"S0060000686472BB\nS9030000FC\n", SRecord},
        {"S9030000FC", SRecord},
        {std::string("\x7F"
                     "ELF\x01\x01\x01\0\0\0",
                     10),
         Elf},
        // The first line decides: a broken first record is not records.
        {":0400100GAABBCCDDDE\n:00000001FF\n", Text},
        {":0000001FF\n", Text},
        {"S4\n", Text},
        {"Sketch uses 480 bytes\n", Text},
        {"", Text},
        {std::string("\x0C\x94\x34\x00\x0C\x94\x3E\x00", 8), Binary},
        {std::string("abc\0def", 7), Binary},
        {std::string(5000, 'a') + '\x01', Text}, // only the start is looked at
    };
    for (const auto& [bytes, kind] : cases) {
        EXPECT_EQ(SniffDataFile(bytes), kind) << bytes;
    }
}

TEST(ContradictsFormat, RecordsUnderRawAndAnythingElseUnderRecords)
{
    using enum DataFileKind;
    using F = DataFormat;
    // For Intel Hex, raw binary, S-record and ELF chosen.
    const std::pair<DataFileKind, std::array<bool, 4>> cases[] = {
        {IntelHex, {false, true, true, true}}, {SRecord, {true, true, false, true}},
        {Elf, {true, false, true, false}},     {Binary, {true, false, true, true}},
        {Text, {true, false, true, true}},
    };
    // The indexes follow the column order given above the table, so a new format needs a new
    // column and a check here.
    for (const auto& [kind, contradicts] : cases) {
        EXPECT_EQ(ContradictsFormat(kind, F::IntelHex), contradicts[0]);
        EXPECT_EQ(ContradictsFormat(kind, F::RawBinary), contradicts[1]);
        EXPECT_EQ(ContradictsFormat(kind, F::SRecord), contradicts[2]);
        EXPECT_EQ(ContradictsFormat(kind, F::Elf), contradicts[3]);
    }
    EXPECT_EQ(FormatOfKind(IntelHex), F::IntelHex);
    EXPECT_EQ(FormatOfKind(SRecord), F::SRecord);
    EXPECT_EQ(FormatOfKind(Binary), F::RawBinary);
    EXPECT_EQ(FormatOfKind(Elf), F::Elf);
    // Text belongs to no format, yet it contradicts three of them above.
    EXPECT_EQ(FormatOfKind(Text), std::nullopt);
}

} // namespace
