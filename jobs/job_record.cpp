/*
 * Words a job as a phrase without a full stop, ready to stand inside a longer sentence. Detection
 * is settled first, then the operation picks the phrase, with the memory's name put into words
 * where the phrase needs it.
 */
#include "jobs/job_record.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

std::string Quoted(std::string_view file)
{
    std::string quoted;
    quoted.reserve(file.size() + 2);
    quoted += '"';
    quoted += file;
    quoted += '"';
    return quoted;
}

// avrdude's memory names as a user reads them.
std::string MemoryInWords(std::string_view memory)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNames{{
        {"flash", "the flash"},
        {"eeprom", "the EEPROM"},
        {"lock", "the lock bits"},
        {"fuse", "the fuse byte"},
        {"lfuse", "the low fuse byte"},
        {"hfuse", "the high fuse byte"},
        {"efuse", "the extended fuse byte"},
        {"calibration", "the calibration bytes"},
    }};
    for (const auto& [name, words] : kNames) {
        if (memory == name) {
            return std::string(words);
        }
    }
    // A name outside the table is still shown: usersig becomes the memory "usersig".
    return "the memory " + Quoted(memory);
}

} // namespace

std::string JobRecord::Describe() const
{
    if (detection) {
        return "reading the chip's signature to detect the part";
    }
    // Erase, restore and backup leave this out, since they concern the whole part and an erase or
    // backup has no memory name.
    const std::string of = MemoryInWords(memory) + " of the " + part;
    // Korvel's own result files stay unnamed: reading lfuse into one gives "reading the low fuse
    // byte of the ATmega328P".
    const bool userFile = !file.empty() && !resultFile;
    switch (operation) {
    case Operation::Erase:
        return "erasing the " + part;
    case Operation::Restore:
        return "restoring " + Quoted(file) + " to the " + part;
    case Operation::Write:
        return "writing " + (userFile ? Quoted(file) + " into " : std::string()) + of;
    case Operation::Verify:
        return "verifying " + of + (userFile ? " against " + Quoted(file) : std::string());
    case Operation::Backup:
        return "backing up the " + part + " into " + Quoted(file);
    case Operation::Read:
        // Leaves the switch for the return below, which words a read.
        break;
    }
    return "reading " + of + (userFile ? " into " + Quoted(file) : std::string());
}
