#pragma once

#include <string>
#include <string_view>

// avrdude's format letter for the file-format list's selection: "r" for
// index 1 (Raw Binary), "s" for 2 (Motorola S-record), "e" for 3 (ELF), else
// "i" (Intel Hex, and no selection).
std::string FormatLetter(int selection);

// "-U <memory>:<operation>:'<file>':<letter>", for the flash and EEPROM rows.
std::string DataFileArguments(std::string_view memory, char operation, std::string_view file,
                              std::string_view letter);

// "<safemode>-U <memory>:w:'<list>':m", a write of an immediate value list.
// `safemode` is "-u " for an avrdude that still has safemode, else empty.
std::string ImmediateWriteArguments(std::string_view safemode, std::string_view memory,
                                    std::string_view list);

// "-U <memory>:r:'<path>':r", a raw read into a result file.
std::string ResultReadArguments(std::string_view memory, std::string_view path);
