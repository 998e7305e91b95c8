/*
 * Decides what a chip backup reads and where its files go. PlanBackup walks kManifestMemories, so
 * the plan keeps that table's order, and drops what the part lacks or a bootloader cannot read.
 * BackupArguments then turns the plan and a folder into the arguments of one avrdude job. It does
 * not test the folder itself, so BackupFolderFault has to be asked before it.
 */
#include "operations/backup_plan.h"

#include "catalogue/text_helpers.h"
#include "jobs/script_quoting.h"
#include "operations/manifest_memories.h"

#include <cstdint>

namespace {

bool IsPortable(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

} // namespace

bool PartHasMemory(const PartEntry& part, std::string_view memory)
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
    // A name outside the list counts as a memory the part does not have, so a new row in
    // kManifestMemories also needs a case here before PlanBackup will read it.
    return false;
}

BackupPlan PlanBackup(const PartEntry& part, const ProgrammerEntry* programmer)
{
    const bool bootloader = programmer != nullptr && programmer->bootloader;
    BackupPlan plan;
    for (const ManifestMemory& row : kManifestMemories) {
        // Asked first, so that leftOut names memories the part really has and not fuses it lacks.
        if (!PartHasMemory(part, row.memory)) {
            continue;
        }
        if (bootloader && row.fuseOrLock) {
            plan.leftOut.emplace_back(row.memory);
            continue;
        }
        plan.memories.push_back({std::string(row.memory), std::string(row.file), row.format});
    }
    if (!plan.leftOut.empty()) {
        // The programmer is not null here: leftOut gets entries just when bootloader is true,
        // which needs a programmer.
        plan.leftOutReason = "read through the bootloader programmer \"" + programmer->id +
                             "\", which cannot read fuses or lock bits";
    }
    return plan;
}

std::string BackupFileName(std::string_view memory)
{
    const ManifestMemory* row = FindManifestMemory(memory);
    return row != nullptr ? std::string(row->file) : std::string();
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
    // "/home/u//" becomes "/home/u"; the size test keeps a lone "/" from being emptied.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder != "/") {
        folder += '/';
    }
    folder += kBackupsFolderName;
    folder += '/';
    for (const char c : partDesc) {
        // Works on bytes: a letter that takes two bytes in UTF-8 becomes "__".
        folder += IsPortable(c) ? c : '_';
    }
    folder += TimeText(local, "-%Y%m%d-%H%M%S");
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
