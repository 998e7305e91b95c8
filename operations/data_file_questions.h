#pragma once

#include "operations/data_file_check.h"
#include "operations/data_file_sniff.h"

#include <string>
#include <string_view>

// The format as the file-format list names it ("Intel Hex", "Raw Binary",
// "Motorola S-record", "ELF").
const char* FormatName(DataFormat format);

// The question before a read into a file that holds data.
std::string ReplaceFileQuestion(std::string_view file);

// The question when a write's or verify's file looks like `kind` but `chosen`
// is chosen. It offers Yes (switch to the file's format) only when the list
// has that format; No always runs as chosen and Cancel runs nothing.
std::string FormatQuestion(std::string_view file, DataFileKind kind, DataFormat chosen);

// The error when the file of a write or verify cannot be used.
std::string DataFileError(std::string_view file, std::string_view fault);

// The error when a read into `file` is asked with "ELF" chosen.
std::string ElfReadError(std::string_view file);

// The error when the file box of `group` ("FLASH", "EEPROM") is empty.
std::string EmptyFileBoxError(std::string_view group);
