#include "operations/backup_plan.h"

#include "jobs/script_quoting.h"

#include <array>
#include <cstdint>

namespace {

struct MemoryRow
{
    std::string_view memory;
    std::string_view file;
    char format;
    bool fuseOrLock; // out of a bootloader's reach
};

// The order of the backup folder's manifest.
constexpr std::array<MemoryRow, 9> kRows{{
    {"flash", "flash.hex", 'i', false},
    {"eeprom", "eeprom.hex", 'i', false},
    {"efuse", "efuse.raw", 'r', true},
    {"hfuse", "hfuse.raw", 'r', true},
    {"lfuse", "lfuse.raw", 'r', true},
    {"fuse", "fuse.raw", 'r', true},
    {"lock", "lock.raw", 'r', true},
    {"signature", "signature.raw", 'r', false},
    {"calibration", "calibration.raw", 'r', false},
}};

bool PartHas(const PartEntry& part, std::string_view memory)
{
    if (memory == "flash") {
        return part.flashSize > 0;
    }
    if (memory == "eeprom") {
        return part.eepromSize > 0;
    }
    if (memory == "signature") {
        return !part.signature.empty();
    }
    const std::pair<std::string_view, std::uint8_t> flags[] = {
        {"efuse", part.hasEfuse}, {"hfuse", part.hasHfuse}, {"lfuse", part.hasLfuse},
        {"fuse", part.hasFuse},   {"lock", part.hasLock},   {"calibration", part.hasCalibration},
    };
    for (const auto& [name, flag] : flags) {
        if (name == memory) {
            return flag != 0;
        }
    }
    return false;
}

bool IsPortable(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string TwoDigits(int value)
{
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

} // namespace

BackupPlan PlanBackup(const PartEntry& part, const ProgrammerEntry* programmer)
{
    const bool bootloader = programmer != nullptr && programmer->bootloader;
    BackupPlan plan;
    for (const MemoryRow& row : kRows) {
        if (!PartHas(part, row.memory)) {
            continue;
        }
        if (bootloader && row.fuseOrLock) {
            plan.leftOut.emplace_back(row.memory);
            continue;
        }
        plan.memories.push_back({std::string(row.memory), std::string(row.file), row.format});
    }
    if (!plan.leftOut.empty()) {
        plan.leftOutReason = "read through the bootloader programmer \"" + programmer->id +
                             "\", which cannot read fuses or lock bits";
    }
    return plan;
}

std::string BackupFileName(std::string_view memory)
{
    for (const MemoryRow& row : kRows) {
        if (row.memory == memory) {
            return std::string(row.file);
        }
    }
    return {};
}

std::string BackupArguments(const BackupPlan& plan, std::string_view folder)
{
    std::string arguments;
    for (const BackupMemory& memory : plan.memories) {
        if (!arguments.empty()) {
            arguments += ' ';
        }
        std::string path(folder);
        path += '/';
        path += memory.file;
        arguments += "-U " + memory.memory + ":r:" + QuoteAlways(path) + ":" + memory.format;
    }
    return arguments;
}

std::string DefaultBackupFolder(std::string_view home, std::string_view partDesc,
                                const std::tm& local)
{
    std::string folder(home);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folder += folder == "/" ? "korvel-backups/" : "/korvel-backups/";
    for (const char c : partDesc) {
        folder += IsPortable(c) ? c : '_';
    }
    folder += '-' + std::to_string(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) +
              TwoDigits(local.tm_mday) + '-' + TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) +
              TwoDigits(local.tm_sec);
    return folder;
}

std::string BackupFolderFault(std::string_view folder)
{
    if (folder.empty()) {
        return "No folder is given";
    }
    if (folder.find_first_of("\r\n") != std::string_view::npos) {
        return "A folder name must not hold a line end";
    }
    return {};
}
