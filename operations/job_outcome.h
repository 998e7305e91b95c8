#pragma once

#include "jobs/job_record.h"

#include <optional>
#include <string>

// The Programming page's status line: what a flash, EEPROM or erase job is
// doing while it runs, and how it ended once its notice is in.
inline constexpr std::string_view kProgrammingReady = " Ready...";

// " Writing "blink.hex" into the flash...", " Erasing the chip...",
// " Backing up the ATmega328P into "/home/me/korvel-backups/..."...".
std::string PendingJobText(const JobRecord& job);

// The job's outcome by avrdude's exit status: 0 is success (" Flash written
// and verified", " EEPROM read into "dump.hex"", " Chip erased"); any other
// status, or none told, is a failure that names it and points at the
// command window, where avrdude said why.
std::string JobOutcomeText(const JobRecord& job, std::optional<int> exitStatus);

// A backup whose avrdude ended well but left `file` (a bare name in the
// folder) unwritten: " Backup failed: "flash.hex" was not written".
std::string BackupFileMissingText(const std::string& file);

// One line for a bit-text box's tooltip: "Last job: avrdude exited with
// status 1". Empty before any job has finished.
std::string LastExitStatusLine(bool anyJobFinished, std::optional<int> exitStatus);
