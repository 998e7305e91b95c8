/*
 * Checks the texts and the starting value behind the bit editor without opening a dialog. A box's
 * text, with a factory default if there is one, yields a value and where it came from; that origin
 * then decides the note for the user. The other tests cover the heading, the box captions and the
 * summary line, with and without a fuse description.
 */
#include "operations/bit_editor_texts.h"

#include <gtest/gtest.h>

namespace {

FuseByte HighFuse()
{
    FuseByte byte;
    byte.title = "High Fuse Byte";
    byte.memory = "hfuse";
    // Bit 5 has a name but no meaning, for the caption that must come out without empty
    // parentheses.
    byte.bits = {{7, "RSTDISBL", "External reset disable"}, {5, "SPIEN", ""}};
    byte.factoryDefault = 0xD9;
    return byte;
}

TEST(BitEditorTexts, OnlyOneWellFormedByteIsTheBoxsOwn)
{
    using From = BitEditorStart::From;
    struct Case
    {
        const char* text;
        std::optional<std::uint8_t> factoryDefault;
        std::uint8_t value;
        From from;
    };
    // Good text wins over a default: 00000000 beside 0xFF still gives 0x00. The seven digits of
    // 1101100 are no byte, so there the default 0x62 is taken; with no default the value is 0xFF.
    const Case cases[] = {
        {"11011001", std::nullopt, 0xD9, From::Text},
        {"  00000000 ", 0xFF, 0x00, From::Text},
        // Anything else opens from the default, or with nothing programmed.
        {"", 0xD9, 0xD9, From::FactoryDefault},
        {"1101100", 0x62, 0x62, From::FactoryDefault},
        {"110110011", std::nullopt, 0xFF, From::Unprogrammed},
        {"11011001 11011001", std::nullopt, 0xFF, From::Unprogrammed},
        {"1101 1001", std::nullopt, 0xFF, From::Unprogrammed},
        {"1101100x", std::nullopt, 0xFF, From::Unprogrammed},
        {"\t11011001", std::nullopt, 0xFF, From::Unprogrammed},
    };
    for (const Case& c : cases) {
        const BitEditorStart start = StartOfBitEditor(c.text, c.factoryDefault);
        EXPECT_EQ(start.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(start.from, c.from) << '"' << c.text << '"';
        // The note is empty exactly when the value came from the box's own text.
        EXPECT_EQ(StartNote(start).empty(), c.from == From::Text) << '"' << c.text << '"';
    }
    EXPECT_NE(StartNote({0xD9, From::FactoryDefault}).find("factory default"), std::string::npos);
    EXPECT_NE(StartNote({0xFF, From::Unprogrammed}).find("unprogrammed"), std::string::npos);
}

TEST(BitEditorTexts, BoxesAreNamedFromTheHeaderOrByNumber)
{
    const FuseByte high = HighFuse();
    EXPECT_EQ(BitBoxText(&high, 7), "Bit 7: RSTDISBL (External reset disable)");
    EXPECT_EQ(BitBoxText(&high, 5), "Bit 5: SPIEN");
    EXPECT_EQ(BitBoxText(&high, 6), "Bit 6: (unused)");
    EXPECT_EQ(BitBoxText(nullptr, 7), "Bit 7");
    EXPECT_EQ(BitBoxText(nullptr, 0), "Bit 0");
    EXPECT_EQ(BitEditorHeading(&high), "High Fuse Byte (checked = programmed = 0)");
    EXPECT_EQ(BitEditorHeading(nullptr), "Bits (checked = programmed = 0)");
}

TEST(BitEditorTexts, SummaryShowsHexAndBitText)
{
    EXPECT_EQ(ByteSummary(0xD9), "0xD9 = 11011001");
    EXPECT_EQ(ByteSummary(0x00), "0x00 = 00000000");
    // Leading zeros are kept in both forms, two hexadecimal and eight binary digits.
    EXPECT_EQ(ByteSummary(0x0F), "0x0F = 00001111");
    EXPECT_EQ(ByteSummary(0xFF), "0xFF = 11111111");
}

} // namespace
