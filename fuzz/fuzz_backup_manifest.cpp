// The reader of a backup folder's manifest.

#include "fuzz_support.h"
#include "operations/backup_manifest_reader.h"
#include "operations/backup_manifest_writer.h"

#include <algorithm>
#include <string>

namespace {

// Counts an unfinished last line as a line: "a\nb" has 2, "a\n" has 1 and the empty text 0. This
// is the upper bound for the line number a reading may report.
std::size_t LineCount(std::string_view text)
{
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return newlines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The manifest written out again by the backup's own writer.
std::string Written(const BackupManifest& manifest)
{
    BackupManifestHead head{manifest.part,    manifest.programmer, manifest.date,
                            manifest.avrdude, manifest.leftOut,    manifest.leftOutReason};
    std::vector<BackupManifestFile> files;
    for (const BackupFileEntry& entry : manifest.files) {
        // Dereferences entry.memory, so a manifest may come here only after its entries have been
        // checked for null.
        files.push_back({std::string(entry.memory->memory), entry.file, entry.size, entry.sha256});
    }
    const BackupManifestText text = ComposeBackupManifest(head, files);
    FUZZ_CHECK(text.fault.empty());
    return text.text;
}

bool Same(const BackupManifest& a, const BackupManifest& b)
{
    // Comparing the file counts here lets the loop below index both lists with one counter.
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

// Feeds the input to the reader and checks the verdict in two stages: the reported line and fault
// for any input, then the contents of a usable manifest, ending with a round trip through the
// writer.
KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const ManifestReading reading = ReadBackupManifest(text);
    FUZZ_CHECK(reading.line <= LineCount(text));
    FUZZ_CHECK(reading.line == 0 || reading.fault.starts_with("line "));
    if (!reading.Usable()) {
        // Refused input is a valid outcome; the checks below hold only for a usable reading.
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
        // A SHA-256 digest has 32 bytes, hence 64 hexadecimal digits. Only the length is checked
        // here.
        FUZZ_CHECK(entry.sha256.size() == 64);
        // A memory is either saved or left out, not both.
        FUZZ_CHECK(std::find(manifest.leftOut.begin(), manifest.leftOut.end(),
                             entry.memory->memory) == manifest.leftOut.end());
        // Strictly rising indexes fix the order of the entries and also rule out a memory listed
        // twice. The first entry has no predecessor, so i == 0 must be tested before files[i - 1]
        // is read.
        FUZZ_CHECK(i == 0 || ManifestMemoryIndex(*manifest.files[i - 1].memory) <
                                 ManifestMemoryIndex(*entry.memory));
    }
    // What was read, written again as a backup writes it, reads the same.
    const ManifestReading again = ReadBackupManifest(Written(manifest));
    FUZZ_CHECK(again.Usable() && Same(again.manifest, manifest));
    return 0;
}
