#pragma once

#include "catalogue/catalogue_records.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The two scans of avrdude.conf, over the file's text. They do not parse the
// file's grammar: definitions and values are found by substring searches, and
// a zero byte ends the text. Each yields its records in file order and ends
// at the first definition block without an "id".
//
// A definition whose opening line names a parent ("part parent \"m328\"")
// takes every value that its own block does not give from that parent, and
// from the parent's parent in turn.
std::vector<ProgrammerEntry> ScanProgrammers(std::string_view fileText);
std::vector<PartEntry> ScanParts(std::string_view fileText);

// A memory size as written after "=": leading white space, an optional sign
// and decimal digits, or "0x"/"0X" and hexadecimal digits; 0 without digits.
// Values beyond the 32-bit range are clamped.
std::int32_t ReadSize(std::string_view value);
