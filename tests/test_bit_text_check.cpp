#include "operations/bit_text_check.h"

#include <gtest/gtest.h>

namespace {

TEST(IsBitText, EightBinaryDigitsPerByteOneBlankBetween)
{
    struct Case
    {
        const char* text;
        std::size_t bytes;
        bool good;
    };
    const Case cases[] = {
        {"11011111", 1, true},
        {"  11011111   ", 1, true}, // blanks around the whole
        {"00000000", 1, true},
        {"", 1, false},
        {"   ", 1, false},
        {"0xFF", 1, false},
        {"11O11111", 1, false},  // a letter O for a zero
        {"1111 1111", 1, false}, // two groups of four
        {"111111111", 1, false}, // nine digits
        {"1111111", 1, false},   // seven
        {"11111111 11111111", 1, false},
        {"11111111\t", 1, false}, // a tab is no blank
        {"-1111111", 1, false},
        {"11111111 00111100", 2, true},
        {"11111111  00111100", 2, false}, // two blanks between groups
        {"11111111,00111100", 2, false},
        {"11111111, 00111100", 2, false}, // the comma of the page's hint
        {"11111111 00111100", 3, false},
        {"11111111 00111100 ", 2, true},
        // With the count not known, any number of whole groups.
        {"11111111", 0, true},
        {"11111111 00000000 10101010", 0, true},
        {"", 0, false},
        {"11111111 0000000", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBitText(c.text, c.bytes), c.good) << '"' << c.text << "\" " << c.bytes;
    }
}

TEST(BitTextRule, SaysWhatTheTextMustBeWithAnExampleOfTheRightSize)
{
    EXPECT_EQ(BitTextRule(1), "The bit text must be one byte: eight binary digits (0 or 1), most "
                              "significant bit first, for example 11011001.");
    EXPECT_EQ(BitTextRule(3), "The bit text must be 3 bytes, one blank between them: eight binary "
                              "digits (0 or 1) per byte, most significant bit first, for example "
                              "11011001 11011001 11011001.");
    EXPECT_EQ(BitTextRule(0), "The bit text must be one or more bytes, one blank between them: "
                              "eight binary digits (0 or 1) per byte, most significant bit first, "
                              "for example 11011001.");
    // Every example is itself good bit text of its size.
    for (const std::size_t bytes : {1u, 2u, 4u}) {
        const std::string rule = BitTextRule(bytes);
        const std::string example = rule.substr(rule.rfind("example ") + 8);
        EXPECT_TRUE(IsBitText(example.substr(0, example.size() - 1), bytes)) << rule;
    }
}

} // namespace
