#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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

// The pieces joined, in one allocation. (GCC 12 warns falsely of overlapping
// copies in chains of `"..." + std::string`.)
std::string Concat(std::initializer_list<std::string_view> pieces);

// `text` without blanks (the space character only) at its end and start.
std::string_view TrimBlanks(std::string_view text);

// Whether `a` and `b` are the same text but for the letter case of ASCII
// letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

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
