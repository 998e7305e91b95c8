#pragma once

#include <array>
#include <string_view>

// A memory that a backup folder can hold a file of.
struct ManifestMemory
{
    std::string_view memory; // avrdude's name: "flash", "hfuse"
    std::string_view file;   // its file in the folder: "flash.hex", "hfuse.raw"
    char format;             // avrdude's format letter of the file: 'i' or 'r'
    // Written back into the chip by a restore. The signature and the
    // calibration bytes are kept only to tell the chip the backup came from.
    bool restored;
    bool fuseOrLock; // out of a bootloader's reach
};

// In the order of the backup job, its manifest and a restore: the data first,
// the fuses next, the lock last, since lock bits can bar writing the rest.
inline constexpr std::array<ManifestMemory, 9> kManifestMemories{{
    {"flash", "flash.hex", 'i', true, false},
    {"eeprom", "eeprom.hex", 'i', true, false},
    {"efuse", "efuse.raw", 'r', true, true},
    {"hfuse", "hfuse.raw", 'r', true, true},
    {"lfuse", "lfuse.raw", 'r', true, true},
    {"fuse", "fuse.raw", 'r', true, true},
    {"lock", "lock.raw", 'r', true, true},
    {"signature", "signature.raw", 'r', false, false},
    {"calibration", "calibration.raw", 'r', false, false},
}};

// The memory avrdude calls `memory`, or nullptr when a backup holds no such
// memory.
inline const ManifestMemory* FindManifestMemory(std::string_view memory)
{
    for (const ManifestMemory& entry : kManifestMemories) {
        if (entry.memory == memory) {
            return &entry;
        }
    }
    return nullptr;
}

// Its place in kManifestMemories.
inline std::size_t ManifestMemoryIndex(const ManifestMemory& memory)
{
    return static_cast<std::size_t>(&memory - kManifestMemories.data());
}
