#pragma once

#include "operations/data_file_check.h"

#include <optional>
#include <string_view>

// What a flash or EEPROM file looks like, from its first line and bytes.
enum class DataFileKind
{
    IntelHex,
    SRecord,
    Elf,
    Binary,
    Text, // text that is not records
};

// The kind of the file whose contents are `bytes`: records when its first
// non-blank line is one (a ':' or "S0" to "S9" followed by nothing but hex
// digits, enough for the shortest record), ELF by its magic number, and
// otherwise text or binary by the bytes at its start.
DataFileKind SniffDataFile(std::string_view bytes);

// The entry of the file-format list that reads a file of `kind`, or nullopt
// when the list has none (ELF, text that is not records).
std::optional<DataFormat> FormatOfKind(DataFileKind kind);

// Whether a file of `kind` plainly cannot be meant as `chosen`: records under
// "Raw Binary", anything but its own records under a records format.
bool ContradictsFormat(DataFileKind kind, DataFormat chosen);
