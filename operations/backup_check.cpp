/*
 * Decides whether a backup folder fits the chosen part and collects the writes a restore would
 * make. The manifest is read and matched to the part first, then each file it names is checked
 * against its entry, its memory and the part. The first fault ends the check, and the result then
 * holds no writes.
 */
#include "operations/backup_check.h"

#include "catalogue/text_helpers.h"
#include "operations/backup_manifest_writer.h"
#include "operations/backup_plan.h"
#include "operations/data_file_check.h"
#include "operations/file_fill_text.h"
#include "platform/file_contents.h"
#include "platform/hashed_file.h"

namespace {

// The fault of one file the manifest names, or the empty text; `write` takes
// what a restore needs of it.
std::string FileFault(std::string_view folder, const BackupFileEntry& entry, const PartEntry& part,
                      RestoreWrite& write)
{
    // Never null here: the manifest reader makes file entries only from sections that have a
    // memory.
    const ManifestMemory& memory = *entry.memory;
    // Every part has a signature, whether the catalogue gives it or not.
    if (memory.memory != "signature" && !PartHasMemory(part, memory.memory)) {
        return Concat({"the ", part.desc, " has no ", memory.memory});
    }
    // Filled in before the file is checked; the caller drops it when a fault comes back.
    write.memory = &memory;
    write.path = Concat({folder, "/", entry.file});
    // Never read whole into memory: no AVR memory comes near it.
    if (entry.size > static_cast<std::uint64_t>(kLargestDataFile)) {
        return Concat({"the manifest gives it ", ByteCountText(entry.size), ", more than ",
                       ByteCountText(static_cast<std::uint64_t>(kLargestDataFile)),
                       ", the most a file of a backup may have"});
    }
    const HashedFile file = ReadHashedFile(write.path, entry.size);
    if (!file.fault.empty()) {
        return file.fault;
    }
    // The size is compared before the digest, so a cut or grown file is reported by its length,
    // not by two long hashes.
    if (file.size != entry.size) {
        return Concat({"it has ", ByteCountText(file.size), ", the manifest says ",
                       ByteCountText(entry.size)});
    }
    if (file.sha256 != entry.sha256) {
        return Concat({"the SHA-256 is ", file.sha256, ", the manifest says ", entry.sha256});
    }
    if (memory.format == 'i') {
        const bool flash = memory.memory == "flash";
        const DataFileCheck check =
            CheckDataFile(file.bytes, DataFormat::IntelHex,
                          static_cast<std::uint64_t>(flash ? part.flashSize : part.eepromSize),
                          Concat({flash ? "flash" : "EEPROM", " of the ", part.desc}));
        // Only flash is excused below for having no data; an EEPROM file goes by the check's own
        // fault.
        write.dataBytes = check.dataBytes;
        // avrdude leaves the trailing 0xFF bytes out of a flash read, so an
        // erased flash gives a file without data records. Its restore erases
        // the chip and writes nothing, which gives that flash back.
        if (flash && check.noData) {
            return {};
        }
        return check.fault;
    }
    // Only memories that a restore writes must have exactly one byte; others may be longer or
    // shorter.
    if (memory.restored && file.size != 1) {
        return Concat({"it has ", ByteCountText(file.size), "; a fuse or lock file holds one"});
    }
    // An empty file can get this far only for a memory that is not restored, and front() needs at
    // least one byte.
    write.value = file.bytes.empty() ? 0 : static_cast<std::uint8_t>(file.bytes.front());
    return {};
}

} // namespace

BackupCheck CheckBackupFolder(std::string_view folder, const PartEntry& part)
{
    BackupCheck check;
    const std::string manifestFile(kBackupManifestName);
    // Records the fault in the result and returns a copy of it, so each caller can return at once.
    auto fault = [&](std::string_view file, std::string_view what) {
        check.fault = Concat({file, ": ", what});
        return check;
    };
    const HashedFile manifest =
        ReadHashedFile(Concat({folder, "/", manifestFile}), kLargestManifest);
    if (!manifest.fault.empty()) {
        return fault(manifestFile, manifest.fault);
    }
    // A manifest of exactly 65536 bytes still passes; one byte more is refused.
    if (manifest.size > kLargestManifest) {
        return fault(manifestFile, Concat({"it has ", ByteCountText(manifest.size),
                                           ", too many for a backup's manifest"}));
    }
    ManifestReading reading = ReadBackupManifest(manifest.bytes);
    if (!reading.Usable()) {
        return fault(manifestFile, reading.fault);
    }
    check.manifest = std::move(reading.manifest);
    // The names must match as exact text, letter case included.
    if (check.manifest.part != part.desc) {
        return fault(manifestFile, Concat({"it is for the ", check.manifest.part,
                                           ", the chosen part is the ", part.desc}));
    }
    for (const BackupFileEntry& entry : check.manifest.files) {
        RestoreWrite write;
        if (const std::string what = FileFault(folder, entry, part, write); !what.empty()) {
            // Writes collected from earlier files must not go out with a fault.
            check.writes.clear();
            return fault(entry.file, what);
        }
        // Files of memories that are not restored have been checked like the rest, but give no
        // write.
        if (entry.memory->restored) {
            check.writes.push_back(std::move(write));
        }
    }
    if (check.writes.empty()) {
        return fault(manifestFile, "it names no memory that a restore writes, only the signature "
                                   "or calibration bytes");
    }
    return check;
}
