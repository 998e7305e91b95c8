// The reader of a backup folder's manifest.

#include "catalogue/text_helpers.h"
#include "fuzz_support.h"
#include "operations/backup_manifest_reader.h"

#include <algorithm>
#include <string>

namespace {

std::size_t LineCount(std::string_view text)
{
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return newlines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The manifest written out again, as a backup writes one.
std::string Written(const BackupManifest& manifest)
{
    std::string text =
        Concat({"[backup]\npart=", manifest.part, "\nprogrammer=", manifest.programmer,
                "\ndate=", manifest.date, "\navrdude=", manifest.avrdude, "\n"});
    if (!manifest.leftOut.empty()) {
        text += "left_out=";
        for (std::size_t i = 0; i < manifest.leftOut.size(); ++i) {
            text.append(i == 0 ? "" : " ").append(manifest.leftOut[i]);
        }
        text += Concat({"\nleft_out_reason=", manifest.leftOutReason, "\n"});
    }
    for (const BackupFileEntry& entry : manifest.files) {
        text += Concat({"[", entry.memory->memory, "]\nfile=", entry.file,
                        "\nsize=", std::to_string(entry.size), "\nsha256=", entry.sha256, "\n"});
    }
    return text;
}

bool Same(const BackupManifest& a, const BackupManifest& b)
{
    if (a.part != b.part || a.programmer != b.programmer || a.date != b.date ||
        a.avrdude != b.avrdude || a.leftOut != b.leftOut || a.leftOutReason != b.leftOutReason ||
        a.files.size() != b.files.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        const BackupFileEntry& x = a.files[i];
        const BackupFileEntry& y = b.files[i];
        if (x.memory != y.memory || x.file != y.file || x.size != y.size || x.sha256 != y.sha256) {
            return false;
        }
    }
    return true;
}

} // namespace

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const ManifestReading reading = ReadBackupManifest(text);
    FUZZ_CHECK(reading.line <= LineCount(text));
    FUZZ_CHECK(reading.line == 0 || reading.fault.starts_with("line "));
    if (!reading.Usable()) {
        return 0;
    }
    const BackupManifest& manifest = reading.manifest;
    FUZZ_CHECK(!manifest.part.empty() && !manifest.programmer.empty() && !manifest.date.empty() &&
               !manifest.avrdude.empty());
    FUZZ_CHECK(!manifest.files.empty());
    for (std::size_t i = 0; i < manifest.files.size(); ++i) {
        const BackupFileEntry& entry = manifest.files[i];
        // Only the folder's own file of that memory: no path leads out.
        FUZZ_CHECK(entry.memory != nullptr && entry.file == entry.memory->file);
        FUZZ_CHECK(entry.file.find('/') == std::string::npos);
        FUZZ_CHECK(entry.sha256.size() == 64);
        FUZZ_CHECK(std::find(manifest.leftOut.begin(), manifest.leftOut.end(),
                             entry.memory->memory) == manifest.leftOut.end());
        FUZZ_CHECK(i == 0 || ManifestMemoryIndex(*manifest.files[i - 1].memory) <
                                 ManifestMemoryIndex(*entry.memory));
    }
    // What was read, written again, reads the same.
    const ManifestReading again = ReadBackupManifest(Written(manifest));
    FUZZ_CHECK(again.Usable() && Same(again.manifest, manifest));
    return 0;
}
