#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keyed-text extraction: the text after the first occurrence of `key` up to
// the next occurrence of `terminator` at or after it, or to the end of `text`.
// An absent key yields the empty text and leaves *valueStart untouched; a found
// key stores the index of the first byte after it in *valueStart.
std::string ExtractBetween(std::string_view text, std::string_view key, std::string_view terminator,
                           std::int32_t* valueStart = nullptr);

// The same, without copying: a view into `text`.
std::string_view ExtractBetweenView(std::string_view text, std::string_view key,
                                    std::string_view terminator,
                                    std::int32_t* valueStart = nullptr);

// The readers of outside text share these few notions of a character and a
// line, so that two readers never disagree on what a blank is.

// A blank: white space that does not end a line. The space, the tab, the
// carriage return (so that a line ended by CR LF reads like one ended by LF),
// the vertical tab and the form feed: what isspace() takes but for the line
// feed, and what a C compiler takes between the words of a directive.
bool IsBlank(char c);

// A letter, a digit or '_': a character of a C identifier (or of an
// avrdude.conf keyword).
bool IsIdentifierChar(char c);

// `text` without its leading blanks.
std::string_view SkipBlanks(std::string_view text);

// `text` without blanks at its start and end.
std::string_view StripBlanks(std::string_view text);

// `text` without space characters (code 32) at its end and start; tabs and
// carriage returns stay. For the formats whose only blank is the space:
// the values of the settings file, avrdude.conf's "type" value and the bit
// text.
std::string_view TrimSpaces(std::string_view text);

// Calls visit(line) for each line of `text`, in order, without its line
// feed (a carriage return before it stays). A last line without a line feed
// is a line; the empty text has none, and a text that ends in a line feed has
// no empty line after it.
template <typename Visit> void ForEachLine(std::string_view text, Visit&& visit)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// The pieces joined, in one allocation. (GCC 12 warns falsely of overlapping
// copies in chains of `"..." + std::string`.)
std::string Concat(std::initializer_list<std::string_view> pieces);

// Whether `a` and `b` are the same text but for the letter case of ASCII
// letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The value of one hexadecimal digit of either case, or -1 for any other
// character.
int HexDigitValue(char digit);

// `byte` appended to `text` as two upper-case hexadecimal digits.
void AppendHexByte(std::string& text, unsigned char byte);

// `byte` as C writes it in hex: "0x0F", "0xDE".
std::string HexByteText(unsigned char byte);

// The words as a sentence lists them: "a", "a and b", "a, b and c".
std::string ListedWords(const std::vector<std::string>& words);

// A number of at most 0xFF written whole: decimal digits, or "0x"/"0X" and
// hexadecimal digits. nullopt for anything else, an empty text included.
std::optional<unsigned> ReadByteLiteral(std::string_view text);

// The leading decimal integer of a text by the atoi rule: white space, an
// optional sign, digits; 0 without digits, clamped to the int range.
int LeadingInteger(std::string_view text);

// The folder of `path` with its trailing '/', or the empty text when the path
// holds no '/'.
std::string DirectoryOf(std::string_view path);

// The folder of the running program file with its trailing '/', or the empty
// text when the path of the executable cannot be found. Files kept beside the
// program are addressed by appending their bare names.
std::string GetProgramDir();

// `time` as strftime writes it with `format` ("%Y%m%d-%H%M%S"): the one way
// dates go into file and folder names and into a backup's manifest.
std::string TimeText(const std::tm& time, const char* format);
