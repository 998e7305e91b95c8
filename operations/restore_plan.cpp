/*
 * Turns a checked backup into the texts of a restore: avrdude's arguments, the question to the
 * user and the reasons for refusing. RestoreArguments and RestoreQuestion walk the same list of
 * writes in the same order, so the user is asked about just what avrdude is told to write. Nothing
 * here touches the chip or the folder, and no state is kept between calls.
 */
#include "operations/restore_plan.h"

#include "catalogue/text_helpers.h"
#include "operations/bit_codec.h"
#include "operations/file_fill_text.h"
#include "operations/operation_arguments.h"

namespace {

// A memory as the question names it.
std::string_view MemoryTitle(std::string_view memory)
{
    constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"flash", "flash"},          {"eeprom", "EEPROM"},       {"efuse", "extended fuse byte"},
        {"hfuse", "high fuse byte"}, {"lfuse", "low fuse byte"}, {"fuse", "fuse byte"},
        {"lock", "lock bits"},
    };
    for (const auto& [name, title] : kTitles) {
        if (memory == name) {
            return title;
        }
    }
    // A memory without a title keeps avrdude's own name, so the question still lists it.
    return memory;
}

// "flash.hex, 28,672 bytes", "flash.hex, no data: left erased" or
// "11011110 (0xDE)".
std::string WhatIsWritten(const RestoreWrite& write)
{
    // Only an 'i' file is described by its byte count. A raw one is shown by its single byte in
    // write.value, whatever dataBytes says.
    if (write.memory->format == 'i' && write.dataBytes == 0) {
        return Concat({write.memory->file, ", no data: left erased"});
    }
    if (write.memory->format == 'i') {
        return Concat({write.memory->file, ", ", ByteCountText(write.dataBytes)});
    }
    return Concat({BytesToBits(std::string(1, static_cast<char>(write.value))), " (",
                   HexByteText(write.value), ")"});
}

} // namespace

std::string RestoreArguments(std::string_view safemode, const std::vector<RestoreWrite>& writes)
{
    std::string arguments(safemode);
    for (const RestoreWrite& write : writes) {
        // Longer than the safemode text means a request is already there. With "-u " the size
        // starts at 3, so the first request adds no second blank and each later one is set apart
        // by one.
        if (arguments.size() > safemode.size()) {
            arguments += ' ';
        }
        // The format is a single char with no closing zero, so its view is given the length 1.
        arguments += DataFileArguments(write.memory->memory, 'w', write.path,
                                       std::string_view(&write.memory->format, 1));
    }
    return arguments;
}

std::string RestoreQuestion(std::string_view folder, std::string_view part,
                            std::string_view programmer, const BackupCheck& check)
{
    const BackupManifest& manifest = check.manifest;
    std::string text = Concat(
        {"Restoring \"", folder, "\" to the ", part, " through ", programmer, " will write:"});
    for (const RestoreWrite& write : check.writes) {
        text += Concat({"\n- ", MemoryTitle(write.memory->memory), ": ", WhatIsWritten(write)});
    }
    // The word "unknown" in the manifest stands for a version that was not learnt; put after
    // "avrdude " it would read as a version.
    const std::string version = manifest.avrdude == "unknown"
                                    ? std::string("avrdude's version unknown")
                                    : Concat({"avrdude ", manifest.avrdude});
    text += Concat({"\n\nThe backup was made on ", manifest.date, " through ", manifest.programmer,
                    " (", version, ")."});
    if (!manifest.leftOut.empty()) {
        text += Concat({" It holds no ", ListedWords(manifest.leftOut), " (",
                        manifest.leftOutReason, "): the chip keeps its own."});
    }
    text += "\n\nEach memory listed loses what it holds now, and is read back to verify it. "
            "Restore the chip?";
    return text;
}

// With bootloader false the answer is empty for every backup. A backup without a flash write
// passes as well, since only an image that is present but holds no data relies on the erase.
std::string BootloaderRestoreFault(const BackupCheck& check, bool bootloader)
{
    for (const RestoreWrite& write : check.writes) {
        if (bootloader && write.memory->memory == "flash" && write.dataBytes == 0) {
            return Concat({write.memory->file,
                           ": it holds no data, the image of an erased flash, and a bootloader "
                           "cannot erase the chip: the program on it would stay"});
        }
    }
    return {};
}

std::string RestoreRefusal(std::string_view folder, std::string_view fault)
{
    // The fault is set in mid-sentence, so it should come without a full stop of its own.
    return Concat({"Cannot restore from \"", folder, "\": ", fault, ". Nothing was written."});
}

std::string BackupFolderName(std::string_view folder)
{
    // Removes every slash at the end, not just one: "/backups/uno//" gives "/backups/uno". The
    // size test stops "//" at "/" and lets an empty name through unchanged.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}
