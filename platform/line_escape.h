#pragma once

#include <optional>
#include <string>
#include <string_view>

// Any text as the rest of one request line: '%', control characters and
// DEL written as %XX (upper-case hexadecimal), every other byte as it is.
std::string EscapeForLine(std::string_view text);

// The text that EscapeForLine wrote: nothing when it holds a raw control
// character, a bad %-escape or an escaped zero byte.
std::optional<std::string> UnescapeLine(std::string_view escaped);
