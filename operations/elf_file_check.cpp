/*
 * Checks that an ELF file is meant for the AVR and that the parts to be loaded really lie in it,
 * adding up their bytes. Each test makes the next reads possible: the header's size first, then
 * its fields, then the program header table, then each segment.
 */
#include "operations/elf_file_check.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 52;
constexpr std::size_t kProgramHeaderSize = 32;
constexpr unsigned kMachineAvr = 83;
constexpr std::uint32_t kLoadSegment = 1;

// Goes from the last byte to the first: 53 00 (hex) gives 0, then 0x53, which is 83. The caller
// must make sure the bytes exist, and `count` may be at most 4.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t offset, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

DataFileCheck Fault(const char* text)
{
    DataFileCheck check;
    check.fault = text;
    return check;
}

} // namespace

DataFileCheck CheckElfFile(std::string_view bytes)
{
    if (!bytes.starts_with("\x7F"
                           "ELF")) {
        return Fault("not an ELF file");
    }
    if (bytes.size() < kHeaderSize) {
        return Fault("the ELF header is cut short");
    }
    if (bytes[4] != 1 || bytes[5] != 1) {
        return Fault("not a 32-bit little-endian ELF file, as avr-gcc makes");
    }
    if (LittleEndian(bytes, 18, 2) != kMachineAvr) {
        return Fault("an ELF file for another processor than the AVR");
    }
    // Held in 64 bits so that the sums below cannot wrap round and make a table beyond the end
    // seem inside.
    const std::uint64_t table = LittleEndian(bytes, 28, 4);
    const std::uint64_t entrySize = LittleEndian(bytes, 42, 2);
    const std::uint64_t count = LittleEndian(bytes, 44, 2);
    // The minimum entry size keeps the reads at `header` + 4 and + 16 inside the table, even for
    // the last entry.
    if (count > 0 && (entrySize < kProgramHeaderSize || table + count * entrySize > bytes.size())) {
        return Fault("its program headers lie outside the file");
    }
    DataFileCheck check;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t header = static_cast<std::size_t>(table + i * entrySize);
        const std::uint64_t offset = LittleEndian(bytes, header + 4, 4);
        const std::uint64_t fileSize = LittleEndian(bytes, header + 16, 4);
        if (LittleEndian(bytes, header, 4) != kLoadSegment) {
            continue;
        }
        if (offset + fileSize > bytes.size()) {
            return Fault("a loadable segment lies outside the file");
        }
        check.dataBytes += fileSize;
    }
    return check;
}
