#pragma once

#include "operations/manifest_memories.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One memory's file as a manifest lists it.
struct BackupFileEntry
{
    const ManifestMemory* memory = nullptr;
    std::string file; // a bare name in the folder, the one kManifestMemories gives
    std::uint64_t size = 0;
    std::string sha256;   // 64 lower-case hex digits
    std::size_t line = 0; // the line of its section's header
};

// What a manifest says of its backup.
struct BackupManifest
{
    std::string part;       // the part's description ("ATmega328P")
    std::string programmer; // the programmer's id it was read through
    std::string date;       // local time, "YYYY-MM-DD HH:MM:SS"
    std::string avrdude;    // avrdude's version, or "unknown"
    // Memories the part has that were not read, and why.
    std::vector<std::string> leftOut;
    std::string leftOutReason;
    // The files, in the order of kManifestMemories whatever the manifest's.
    std::vector<BackupFileEntry> files;
};

struct ManifestReading
{
    // Empty when the manifest was read; else its first fault, in words,
    // beginning "line N: " when it is one line's.
    std::string fault;
    std::size_t line = 0; // that line (counted from 1), or 0
    BackupManifest manifest;

    bool Usable() const { return fault.empty(); }
};

// Reads a whole backup.ini strictly: UTF-8 lines ended by LF; blank lines and
// lines beginning with '#' are passed over; a "[backup]" section first, then
// one section per memory file; "key=value" lines without blanks around '=',
// each key known and given once, every key a section needs given. A memory
// section names a memory of kManifestMemories and, as its file, exactly that
// memory's bare file name: a name with a '/' or a "." or ".." never passes,
// so no file named can lie outside the folder.
ManifestReading ReadBackupManifest(std::string_view text);
