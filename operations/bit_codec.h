#pragma once

#include <string>
#include <string_view>

// Bit text: each byte as eight binary digits, most significant first, the
// groups separated by single blanks ("11111111 00111100").
std::string BytesToBits(std::string_view bytes);

// The bytes of a bit text: each blank-separated group read as a binary
// number by strtoul's rules, its low eight bits kept. Any text gives bytes;
// no group gives none.
std::string BitsToBytes(std::string_view bits);

// The largest result file avrdude is expected to write for a page.
inline constexpr std::size_t kLargestResultFile = 1024;

// The bit text of a result file's contents: empty for an empty file and for
// one larger than kLargestResultFile, whose bytes are not a page's bits.
std::string ResultFileBits(std::string_view contents);

// The value list of avrdude's immediate format for a bit text: the bytes of
// BitsToBytes, each written "0x%02X", joined by commas ("0xFF,0x3C"). Any
// text gives a list; no group gives the empty list.
std::string BitsToImmediate(std::string_view bits);
