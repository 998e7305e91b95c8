/*
 * Checks the conversion between raw bytes and bit text in both directions, and the avrdude
 * arguments composed around such data. Bytes become groups of eight digits with one blank between
 * them; on the way back each group is read as a binary number and returned as an item of a
 * hexadecimal list or as a byte. The tests compare returned strings with literals and need no
 * files or window.
 */
#include "operations/bit_codec.h"
#include "operations/operation_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(BytesToBits, EightDigitsAByteSingleBlanksBetween)
{
    EXPECT_EQ(BytesToBits(std::string(1, '\0')), "00000000");
    EXPECT_EQ(BytesToBits("\x05"), "00000101");
    EXPECT_EQ(BytesToBits("\xFF\x3C"), "11111111 00111100");
    EXPECT_EQ(BytesToBits(""), "");
    // 1024 groups of eight digits and the 1023 blanks between them make 8192 + 1023 = 9215
    // characters.
    EXPECT_EQ(BytesToBits(std::string(1024, '\x01')).size(), 9u * 1024 - 1);
}

TEST(ResultFileBits, OneToLargestFileSizeGiveBitsOthersNothing)
{
    EXPECT_EQ(ResultFileBits(""), "");
    EXPECT_EQ(ResultFileBits("\xFF"), "11111111");
    EXPECT_EQ(ResultFileBits(std::string(kLargestResultFile, '\x01')).size(),
              9 * kLargestResultFile - 1);
    // One byte over the limit gives an empty text, not a shortened one.
    EXPECT_EQ(ResultFileBits(std::string(kLargestResultFile + 1, '\x01')), "");
}

TEST(BitsToImmediate, ReadsEachGroupByStrtoulRules)
{
    // A group is read in base 2 up to the first character that is no binary digit, and its low
    // byte is kept: 100000001 is 257, which leaves 0x01. A minus sign negates the number first, so
    // -10000000 is -128 and ends as 0x80.
    const std::pair<std::string, std::string> cases[] = {
        {"11111111 00111100", "0xFF,0x3C"},
        {"11111111", "0xFF"},
        {"  11111111   00111100  ", "0xFF,0x3C"},
        {"", ""},
        {"     ", ""},
        {"101", "0x05"},
        {"100000001", "0x01"},
        {"0101x111", "0x05"},
        {"2", "0x00"},
        {"abc", "0x00"},
        {"0b101", "0x00"},
        {"01010101,10101010", "0x55"},
        {"01010101, 10101010", "0x55,0xAA"},
        {"-1", "0xFF"},
        {"+11", "0x03"},
        {"-", "0x00"},
        {std::string(40, '1'), "0xFF"},
        {std::string(32, '1'), "0xFF"},
        {"1" + std::string(32, '0'), "0xFF"}, // beyond 32 bits: all ones
        {"\t101", "0x05"},                    // leading white space inside a group
        {"1\t1", "0x01"},                     // a tab belongs to the group
        {"-10000000", "0x80"},
    };
    for (const auto& [bits, list] : cases) {
        EXPECT_EQ(BitsToImmediate(bits), list) << '"' << bits << '"';
    }
}

TEST(BitsToImmediate, LongTextGivesOneItemPerGroup)
{
    std::string text;
    for (int i = 0; i < 1111; ++i) {
        text += "10101010 ";
    }
    const std::string list = BitsToImmediate(text);
    // An item and its comma take five characters, and the last item has no comma: 5555 - 1 = 5554.
    EXPECT_EQ(list.size(), 5u * 1111 - 1);
}

TEST(BitCodec, EveryByteValueSurvivesTheRoundTrip)
{
    std::string bytes;
    std::string expected;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
        char item[8];
        std::snprintf(item, sizeof(item), "0x%02X,", value);
        expected += item;
    }
    expected.pop_back();
    EXPECT_EQ(BitsToImmediate(BytesToBits(bytes)), expected);
    EXPECT_EQ(BitsToBytes(BytesToBits(bytes)), bytes);
    EXPECT_EQ(BitsToBytes("   "), "");
}

TEST(OperationArguments, ComposeAsAvrdudeTakesThem)
{
    // An index of -1, as a list with no selection reports it, falls back to the first format.
    EXPECT_EQ(FormatLetter(-1), "i");
    EXPECT_EQ(FormatLetter(0), "i");
    EXPECT_EQ(FormatLetter(1), "r");
    EXPECT_EQ(FormatLetter(2), "s");
    EXPECT_EQ(FormatLetter(3), "e");
    EXPECT_EQ(DataFileArguments("flash", 'w', "my prog.hex", "i"), "-U flash:w:'my prog.hex':i");
    EXPECT_EQ(DataFileArguments("eeprom", 'r', "", "s"), "-U eeprom:r:'':s");
    EXPECT_EQ(ImmediateWriteArguments("-u ", "lock", "0xFF"), "-u -U lock:w:'0xFF':m");
    EXPECT_EQ(ImmediateWriteArguments("", "hfuse", ""), "-U hfuse:w:'':m");
    EXPECT_EQ(ResultReadArguments("calibration", "/opt/k/cal_bits.raw"),
              "-U calibration:r:'/opt/k/cal_bits.raw':r");
}

} // namespace
