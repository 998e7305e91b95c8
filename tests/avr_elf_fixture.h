/*
 * Builds an ELF image in memory: AvrElf sizes a zeroed header area, PutLittleEndian patches
 * numbers into it, and each segment's bytes are appended in turn. Fields left unset stay zero.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small program file as avr-gcc lays it out: the 52-byte ELF header, one
// 32-byte program header per segment, then the segments' bytes.
struct ElfSegment
{
    std::uint32_t type = 1; // PT_LOAD
    std::uint32_t address = 0;
    std::string bytes;
};

// Overwrites in place, lowest byte first: 0x1234 with count 2 becomes 34 12. The string must
// already reach offset + count, and count must not exceed 4, the width of the value.
inline void PutLittleEndian(std::string& file, std::size_t offset, std::uint32_t value,
                            std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        file[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

inline std::string AvrElf(const std::vector<ElfSegment>& segments, std::uint16_t machine = 83)
{
    const std::size_t headers = 52 + 32 * segments.size();
    std::string file(headers, '\0');
    // The literal is split because the E would otherwise be read as another hex digit of \x7F.
    file.replace(0, 7,
                 "\x7F"
                 "ELF\x01\x01\x01");
    PutLittleEndian(file, 16, 2, 2); // ET_EXEC
    PutLittleEndian(file, 18, machine, 2);
    PutLittleEndian(file, 20, 1, 4);
    PutLittleEndian(file, 28, 52, 4); // program headers right after this one
    PutLittleEndian(file, 40, 52, 2);
    PutLittleEndian(file, 42, 32, 2);
    PutLittleEndian(file, 44, static_cast<std::uint32_t>(segments.size()), 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::size_t header = 52 + 32 * i;
        const ElfSegment& segment = segments[i];
        const auto size = static_cast<std::uint32_t>(segment.bytes.size());
        PutLittleEndian(file, header, segment.type, 4);
        // The current end of the file is where this segment's bytes will land, so the append must
        // come last. With two segments the first starts at 52 + 64 = 116.
        PutLittleEndian(file, header + 4, static_cast<std::uint32_t>(file.size()), 4);
        PutLittleEndian(file, header + 8, segment.address, 4);
        PutLittleEndian(file, header + 12, segment.address, 4);
        PutLittleEndian(file, header + 16, size, 4);
        PutLittleEndian(file, header + 20, size, 4);
        PutLittleEndian(file, header + 24, 5, 4); // read and execute
        file += segment.bytes;
    }
    return file;
}
