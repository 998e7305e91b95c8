#pragma once

#include "operations/data_file_check.h"

#include <string_view>

// Checks `bytes`, a whole file, as an avr-gcc program file: a 32-bit
// little-endian ELF file for the AVR, whose program headers and loadable
// segments lie inside the file. `dataBytes` counts the bytes the loadable
// segments give; `end` stays 0, since which memory each segment goes to is
// avrdude's to decide from its address.
DataFileCheck CheckElfFile(std::string_view bytes);
