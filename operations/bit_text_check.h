#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether `text` is bit text of exactly `bytes` bytes: groups of eight "0"
// and "1", one blank between groups, blanks before and after the whole
// ignored. With `bytes` 0 (a count not known) any number of groups from one
// up will do. Only such text is written to a chip: anything else ("0xFF",
// a letter O for a zero, nine digits, two blanks) would write another value.
bool IsBitText(std::string_view text, std::size_t bytes);

// What the text must be, for the message box shown when IsBitText fails,
// with an example of `bytes` bytes.
std::string BitTextRule(std::size_t bytes);
