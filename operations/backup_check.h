#pragma once

#include "catalogue/catalogue_records.h"
#include "operations/backup_manifest_reader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A memory that a restore writes from its file in the backup folder.
struct RestoreWrite
{
    const ManifestMemory* memory = nullptr;
    std::string path;            // the folder, '/' and the file's name
    std::uint64_t dataBytes = 0; // flash and EEPROM: the bytes of data the file gives
    std::uint8_t value = 0;      // a fuse or the lock: its byte
};

struct BackupCheck
{
    // Empty when the folder may be restored; else its first fault, naming
    // the file: "flash.hex: the SHA-256 is ..., the manifest says ...".
    std::string fault;
    BackupManifest manifest;
    // What a restore writes, in the order of kManifestMemories.
    std::vector<RestoreWrite> writes;

    bool Usable() const { return fault.empty(); }
};

// The largest manifest read: far beyond what nine sections take.
inline constexpr std::uint64_t kLargestManifest = 64 * 1024;

// Checks the backup folder `folder` (without a trailing '/') against `part`,
// the part chosen: its manifest reads (ReadBackupManifest) and is for that
// part; every file it names is the folder's own regular file, of the size and
// SHA-256 it gives, of a memory the part has; a flash or EEPROM file passes
// the check of a write's file (Intel Hex, inside the part's memory), a fuse or
// lock file holds one byte.
BackupCheck CheckBackupFolder(std::string_view folder, const PartEntry& part);
