/*
 * Checks the catalogue's text functions against tables of inputs and expected results, chosen
 * mostly at the edges: empty text, absent keys, zero bytes, line ends and numbers just out of
 * range. The tests share no changing state, so they can run alone or in any order.
 * ExtractBetween() gets the most cases, each run as a test of its own, and a separate test that
 * uses its reported start to walk a text block by block.
 */
#include "catalogue/text_helpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Put into the start before the call, so that finding it there afterwards shows that nothing was
// written. It has to be negative: 0 is a real start, as the row with the empty key shows.
constexpr std::int32_t kUntouched = -7;

struct ExtractCase
{
    const char* name;
    std::string_view text;
    std::string_view key;
    std::string_view terminator;
    std::string_view expected;
    std::int32_t expectedStart; // kUntouched when the key is absent
};

// The value runs from the end of the first key to the next terminator, or to the end of the text
// if none follows. The start is where the value begins: in "a id = 5" the key is at 2 and two
// long, which gives 4. An empty value alone does not mean an absent key: "id;" yields "" with
// start 2, whereas an absent key leaves the start untouched.
const ExtractCase kExtractCases[] = {
    {"key at start", "id = \"stk500\";\n", "id", ";", " = \"stk500\"", 2},
    {"chained on quotes", " = \"stk500\"", "\"", "\"", "stk500", 4},
    {"absent key", "desc = \"x\";", "id", ";", "", kUntouched},
    {"no terminator after key", "a id = 5", "id", ";", " = 5", 4},
    {"key ends the text", "abcid", "id", ";", "", 5},
    {"terminator only before key", "; id = 5", "id", ";", " = 5", 4},
    {"empty key matches at 0", "abc;def", "", ";", "abc", 0},
    {"empty terminator matches at start", "abc;def", "b", "", "", 2},
    {"case-sensitive key", "ID = 1; id = 2;", "id", ";", " = 2", 10},
    {"same key and terminator", "x\nprogrammer A\nprogrammer B", "\nprogrammer", "\nprogrammer",
     " A", 12},
    {"first occurrence only", "k=1;k=2;", "k=", ";", "1", 2},
    {"empty text", "", "id", ";", "", kUntouched},
    {"terminator right after key", "id;", "id", ";", "", 2},
    {"false starts before the key", "\n\npar\npart x", "\npart", "\n", " x", 10},
    {"key longer than the text", "id", "identifier", ";", "", kUntouched},
    {"overlapping candidates", "aaab;", "aab", ";", "", 4},
    {"terminator at the very end", " size = 7", " size ", "7", "= ", 6},
    {"zero byte ends nothing by itself", std::string_view("id\0x;", 5), "id", ";",
     std::string_view("\0x", 2), 2},
};

class ExtractBetweenTest : public testing::TestWithParam<ExtractCase>
{
};

TEST_P(ExtractBetweenTest, CutsTheValueAndReportsWhereItStarts)
{
    const ExtractCase& c = GetParam();
    std::int32_t start = kUntouched;
    EXPECT_EQ(ExtractBetween(c.text, c.key, c.terminator, &start), c.expected);
    EXPECT_EQ(start, c.expectedStart);
    // A caller that does not want the start gets the same value.
    EXPECT_EQ(ExtractBetween(c.text, c.key, c.terminator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractBetweenTest, testing::ValuesIn(kExtractCases),
                         [](const testing::TestParamInfo<ExtractCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "case-sensitive key" becomes "case_sensitive_key". The
                             // results must also be unique, so two rows may not differ in
                             // punctuation alone.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(ExtractBetween, ValueStartLetsTheCallerWalkBlocks)
{
    const std::string text = "head\nprogrammer one\nprogrammer two\npart three";
    std::string_view rest = text;
    std::vector<std::string> blocks;
    for (;;) {
        std::int32_t advance = 0;
        const std::string block = ExtractBetween(rest, "\nprogrammer", "\nprogrammer", &advance);
        if (block.empty()) {
            break;
        }
        blocks.push_back(block);
        // The start lies after the key but before the value, so the next key, which ended this
        // value, stays in the rest. Here the first key is at 4 and eleven long: cutting 15 leaves
        // " one\nprogrammer two...", where the second is found. After the second cut no key
        // remains, and the empty result ends the loop.
        rest.remove_prefix(static_cast<std::size_t>(advance));
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{" one", " two\npart three"}));
}

TEST(IsBlank, WhiteSpaceThatDoesNotEndALine)
{
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        // std::isspace gets the int, which is within the 0 to 255 it accepts; the char may be
        // negative from 128 on.
        const bool expected = c != '\n' && std::isspace(i) != 0;
        EXPECT_EQ(IsBlank(c), expected) << "code " << i;
    }
}

TEST(IsIdentifierChar, LettersDigitsAndUnderscore)
{
    // Codes from 128 on must all be refused, so no byte of a multi-byte UTF-8 character counts as
    // part of an identifier.
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const bool expected =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        EXPECT_EQ(IsIdentifierChar(c), expected) << "code " << i;
    }
}

// One input with the result of each function. SkipBlanks() works on the front only, StripBlanks()
// on both ends, and TrimSpaces() on both ends but for the space character alone: " \tx\t " gives
// "x\t ", "x" and "\tx\t".
struct TrimCase
{
    std::string_view text;
    std::string_view skipped;  // SkipBlanks
    std::string_view stripped; // StripBlanks
    std::string_view trimmed;  // TrimSpaces
};

TEST(TrimmingHelpers, BlanksOrSpacesAtTheEnds)
{
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"a b", "a b", "a b", "a b"},
        {"  a b  ", "a b  ", "a b", "a b"},
        {"\t\v\fx\r", "x\r", "x", "\t\v\fx\r"},
        {" \tx\t ", "x\t ", "x", "\tx\t"},
        {"\nx\n", "\nx\n", "\nx\n", "\nx\n"}, // a line feed is no blank
        {" \r\n", "\n", "\n", "\r\n"},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(SkipBlanks(c.text), c.skipped) << testing::PrintToString(c.text);
        EXPECT_EQ(StripBlanks(c.text), c.stripped) << testing::PrintToString(c.text);
        EXPECT_EQ(TrimSpaces(c.text), c.trimmed) << testing::PrintToString(c.text);
    }
}

// A line feed ends a line and does not start another: "one\n" is one line, "\n" is one empty line
// and "" is none. Carriage returns and zero bytes stay in the line.
TEST(ForEachLine, LinesWithoutTheirLineFeeds)
{
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"", {}},
        {"\n", {""}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\n\ntwo\n\n", {"one\r", "", "two", ""}},
        {std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> lines;
        ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, expected) << testing::PrintToString(text);
    }
}

TEST(ReadByteLiteral, TakesWholeDecimalOrHexadecimalBytesOnly)
{
    // The whole text must be a number from 0 to 255. Out of range means no value, not a wrapped
    // one, and hexadecimal digits need the prefix, so "1e" is refused while "0x1e" is 30.
    const std::pair<const char*, std::optional<unsigned>> cases[] = {
        {"0", 0u},
        {"255", 255u},
        {"256", std::nullopt},
        {"0x1e", 0x1Eu},
        {"0XFF", 0xFFu},
        {"0x100", std::nullopt},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"1e", std::nullopt},
        {" 1", std::nullopt},
        {"-1", std::nullopt},
        {"0x1g", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadByteLiteral(text), expected) << '"' << text << '"';
    }
}

TEST(EqualsIgnoringCase, FoldsAsciiLettersOnly)
{
    EXPECT_TRUE(EqualsIgnoringCase("Fuse Byte", "FUSE byte"));
    EXPECT_TRUE(EqualsIgnoringCase(".EEP", ".eep"));
    EXPECT_FALSE(EqualsIgnoringCase(".eep", ".eep "));
    EXPECT_FALSE(EqualsIgnoringCase("@", "`")); // differ by the case bit, but are no letters
}

TEST(HexByteText, TwoUpperCaseDigitsAfter0x)
{
    EXPECT_EQ(HexByteText(0x00), "0x00");
    EXPECT_EQ(HexByteText(0x0F), "0x0F");
    EXPECT_EQ(HexByteText(0xDE), "0xDE");
}

TEST(ListedWords, CommasAndTheLastJoinedByAnd)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(ListedWords(Words{}), "");
    EXPECT_EQ(ListedWords(Words{"lfuse"}), "lfuse");
    EXPECT_EQ(ListedWords(Words{"lfuse", "lock"}), "lfuse and lock");
    EXPECT_EQ(ListedWords(Words{"hfuse", "lfuse", "lock"}), "hfuse, lfuse and lock");
}

// With the separator kept, a file name can be appended directly. A bare name gives "", so the
// joined path stays relative.
TEST(DirectoryOf, KeepsTheTrailingSeparator)
{
    EXPECT_EQ(DirectoryOf("/usr/local/bin/korvel"), "/usr/local/bin/");
    EXPECT_EQ(DirectoryOf("/korvel"), "/");
    EXPECT_EQ(DirectoryOf("korvel"), "");
    EXPECT_EQ(DirectoryOf(""), "");
}

TEST(GetProgramDir, IsTheFolderOfTheRunningExecutable)
{
    char resolved[PATH_MAX] = {};
    // The expected folder has its symbolic links resolved, so GetProgramDir() must give the real
    // path too. The assertion stops the test if the folder cannot be resolved.
    ASSERT_NE(realpath(KORVEL_TEST_DIR, resolved), nullptr);
    EXPECT_EQ(GetProgramDir(), std::string(resolved) + "/");
}

} // namespace
