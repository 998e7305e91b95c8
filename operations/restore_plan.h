#pragma once

#include "operations/backup_check.h"

#include <string>
#include <string_view>
#include <vector>

// avrdude's arguments for a restore: "-U <memory>:w:'<path>':<letter>" for
// each write in its order (flash, EEPROM, the fuses, the lock last), after
// `safemode` ("-u " for an avrdude that still has safemode, else empty). The
// format letter always closes each request, so avrdude takes the path up to
// the last colon whatever colons the folder's name holds.
std::string RestoreArguments(std::string_view safemode, const std::vector<RestoreWrite>& writes);

// The question before a restore of the checked backup folder `folder` to
// `part` through `programmer`: every memory written with its file and size
// or its bits and value, when and through what the backup was made, and
// what it left out.
std::string RestoreQuestion(std::string_view folder, std::string_view part,
                            std::string_view programmer, const BackupCheck& check);

// Why a checked backup cannot be restored through a bootloader, or empty.
// Its flash image may hold no data: avrdude writes an erased flash so, and
// a restore then relies on the chip erase before the flash write, which a
// bootloader does not do, so the program on the chip would stay.
std::string BootloaderRestoreFault(const BackupCheck& check, bool bootloader);

// The error when the backup folder `folder` fails its check with `fault`.
std::string RestoreRefusal(std::string_view folder, std::string_view fault);

// `folder` as a restore names it: without the '/' at its end ("/" stays).
std::string BackupFolderName(std::string_view folder);
