#pragma once

#include "catalogue/catalogue_records.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// One memory that a chip backup reads, and the file in the backup folder it
// goes into.
struct BackupMemory
{
    std::string memory; // avrdude's memory name
    std::string file;   // a bare file name inside the backup folder
    char format = 'r';  // avrdude's format letter: 'i' Intel Hex, 'r' raw
};

// What a backup of a part reads, in the order of the backup folder's
// manifest: flash, eeprom, efuse, hfuse, lfuse, fuse, lock, signature,
// calibration, each the part has.
struct BackupPlan
{
    std::vector<BackupMemory> memories;
    // Memories the part has but the programmer cannot read, and why; empty
    // when nothing is left out.
    std::vector<std::string> leftOut;
    std::string leftOutReason;
};

// Whether `part` has the memory avrdude calls `memory`, of those a backup
// folder can hold a file of: a signature only when the catalogue gives one.
bool PartHasMemory(const PartEntry& part, std::string_view memory);

// The memories to read from `part` through `programmer` (nullptr: one not in
// the catalogue, taken to reach the chip itself). A bootloader cannot read
// fuses or lock bits: they are left out, and the plan says so.
BackupPlan PlanBackup(const PartEntry& part, const ProgrammerEntry* programmer);

// The file name the backup folder gives `memory` ("flash" -> "flash.hex",
// "lfuse" -> "lfuse.raw"), or empty for a memory a backup never reads.
std::string BackupFileName(std::string_view memory);

// The avrdude operation arguments of one job that reads every memory of
// `plan` into its file in `folder`: "-U <memory>:r:'<folder>/<file>':<letter>"
// each, separated by blanks. The path is quoted for the job script; avrdude
// takes the format from the last ':' of the operation, so a ':' in the folder
// is part of the file name.
std::string BackupArguments(const BackupPlan& plan, std::string_view folder);

// The folder in the home folder that backups go into unless told otherwise.
inline constexpr const char* kBackupsFolderName = "korvel-backups";

// "<home>/korvel-backups/<part>-<YYYYMMDD-HHMMSS>", where <part> is
// `partDesc` with every character but letters, digits, '.', '_' and '-'
// made '_', and the time is `local`.
std::string DefaultBackupFolder(std::string_view home, std::string_view partDesc,
                                const std::tm& local);

// Why `folder` cannot take a backup, or empty when it can: it must be given,
// and hold no line end (the job script runs its command on one line).
std::string BackupFolderFault(std::string_view folder);
