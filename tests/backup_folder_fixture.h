#pragma once

#include "platform/sha256.h"
#include "scratch_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// `bytes` from `address` on as Intel Hex records of 16 bytes, with the end
// record: what avrdude writes for a flash or EEPROM read.
inline std::string IntelHex(std::string_view bytes, std::uint32_t address = 0)
{
    std::string text;
    char digits[16];
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::string_view piece = bytes.substr(at, 16);
        const auto where = static_cast<std::uint32_t>(address + at);
        unsigned sum = static_cast<unsigned>(piece.size() + (where >> 8 & 0xFF) + (where & 0xFF));
        std::snprintf(digits, sizeof digits, ":%02X%04X00", static_cast<unsigned>(piece.size()),
                      static_cast<unsigned>(where & 0xFFFF));
        text += digits;
        for (const char c : piece) {
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
            text += digits;
            sum += static_cast<unsigned char>(c);
        }
        std::snprintf(digits, sizeof digits, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += digits;
    }
    return text + ":00000001FF\n";
}

// One memory's file of a backup.
struct BackupMemoryFile
{
    std::string memory; // "flash"
    std::string file;   // "flash.hex"
    std::string bytes;
};

// A backup folder made for a test, removed at its end.
class BackupFolder
{
public:
    const std::string& Path() const { return m_folder.Path(); }
    std::string PathOf(std::string_view name) const { return Path() + "/" + std::string(name); }

    void Write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(std::string_view name) const
    {
        std::ifstream file(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Writes each memory's file and a manifest that lists them as they are,
    // for `part`; `backupLines` go into its [backup] section.
    void Fill(const std::vector<BackupMemoryFile>& memories, std::string_view part = "ATmega328P",
              std::string_view backupLines = "") const
    {
        std::string manifest = "# Korvel chip backup\n[backup]\npart=" + std::string(part) +
                               "\nprogrammer=usbasp\ndate=2026-12-18 06:45:12\navrdude=7.1\n" +
                               std::string(backupLines);
        for (const BackupMemoryFile& memory : memories) {
            Write(memory.file, memory.bytes);
            manifest += "\n[" + memory.memory + "]\nfile=" + memory.file +
                        "\nsize=" + std::to_string(memory.bytes.size()) +
                        "\nsha256=" + Sha256Hex(memory.bytes) + "\n";
        }
        Write("backup.ini", manifest);
    }

    // Replaces the first `from` in the manifest by `to`.
    void EditManifest(std::string_view from, std::string_view to) const
    {
        std::string manifest = Read("backup.ini");
        const std::size_t at = manifest.find(from);
        if (at != std::string::npos) {
            manifest.replace(at, from.size(), to);
        }
        Write("backup.ini", manifest);
    }

private:
    ScratchFolder m_folder{"backup"};
};
