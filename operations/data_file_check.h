#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The formats of the file-format list, in its order.
enum class DataFormat
{
    IntelHex,
    RawBinary,
    SRecord,
    Elf,
};

// What a flash or EEPROM file holds, or why avrdude cannot use it.
struct DataFileCheck
{
    // Empty when the file can be used; else its first fault, in words.
    std::string fault;
    // The line of the faulty record (counted from 1), or 0 for a fault of the
    // whole file.
    std::size_t line = 0;
    // The bytes of data the file gives, and the highest address it gives one
    // for plus 1: for a raw file both are its size.
    std::uint64_t dataBytes = 0;
    std::uint64_t end = 0;
    // Every record well formed, but none gives data (the only fault then).
    bool noData = false;

    bool Usable() const { return fault.empty(); }
};

// Checks `bytes`, a whole file, as `format`: not empty; for Intel Hex and
// S-records every record well formed with its length and checksum right,
// ended by an end (termination) record with nothing but blank lines after it.
// Lines may end in LF or CR LF; blank lines are allowed. With `memorySize`,
// the data must also lie below it; `memoryName` ("flash of the ATmega328P")
// then names that memory in the fault.
DataFileCheck CheckDataFile(std::string_view bytes, DataFormat format,
                            std::optional<std::uint64_t> memorySize = std::nullopt,
                            std::string_view memoryName = {});
