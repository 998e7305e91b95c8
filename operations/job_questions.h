#pragma once

#include "jobs/job_record.h"

#include <string>
#include <string_view>

// The question before a new job, or the main window's close, stops the job
// that avrdude is still running: what runs, and what stopping it means.
// `closing`: the main window is being closed, not a new job started.
std::string JobRunningQuestion(const JobRecord& running, bool closing);

// The question before a chip erase: the part, and what is lost. `hasEeprom`:
// the part has EEPROM, which the EESAVE fuse may keep.
std::string EraseQuestion(std::string_view part, bool hasEeprom);
