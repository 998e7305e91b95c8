/*
 * Builds the text of a backup folder's manifest in memory, without touching the disk.
 * ComposeBackupManifest feeds one ManifestLines object from top to bottom, so the order of its
 * calls is the order of the lines. A refused value does not stop the run: the object remembers the
 * first fault, and Done decides at the end whether the caller gets the text or the fault.
 */
#include "operations/backup_manifest_writer.h"

#include "catalogue/text_helpers.h"
#include "operations/manifest_text.h"

#include <string_view>

namespace {

class ManifestLines
{
public:
    void Section(std::string_view name) { m_text.append("[").append(name).append("]\n"); }
    void Blank() { m_text += '\n'; }

    // Keeps the first fault: the rest of the text is thrown away then.
    void Key(std::string_view key, std::string_view value)
    {
        // Refused as the manifest's reader would refuse it, so that what is
        // written can always be read back.
        if (const std::string fault = ManifestValueFault(value);
            m_fault.empty() && !fault.empty()) {
            m_fault = "The value of \"" + std::string(key) + "\" holds " + fault;
        }
        m_text.append(key).append("=").append(value).append("\n");
    }

    void Comment(std::string_view text) { m_text.append("# ").append(text).append("\n"); }

    // Call it last: on success the text is moved out of the object. A fault comes with empty text,
    // so a partly refused manifest cannot be written by mistake.
    BackupManifestText Done()
    {
        if (!m_fault.empty()) {
            return {{}, m_fault};
        }
        return {std::move(m_text), {}};
    }

private:
    std::string m_text;
    std::string m_fault;
};

std::string Joined(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words) {
        joined += joined.empty() ? word : " " + word;
    }
    return joined;
}

} // namespace

BackupManifestText ComposeBackupManifest(const BackupManifestHead& head,
                                         const std::vector<BackupManifestFile>& files)
{
    ManifestLines lines;
    lines.Comment("Korvel chip backup");
    lines.Section("backup");
    lines.Key("part", head.part);
    lines.Key("programmer", head.programmer);
    lines.Key("date", head.date);
    lines.Key("avrdude", head.avrdude.empty() ? std::string("unknown") : head.avrdude);
    // Key refuses an empty value, so with nothing left out both keys are dropped rather than
    // written empty.
    if (!head.leftOut.empty()) {
        lines.Key("left_out", Joined(head.leftOut));
        lines.Key("left_out_reason", head.leftOutReason);
    }
    for (const BackupManifestFile& file : files) {
        lines.Blank();
        lines.Section(file.memory);
        lines.Key("file", file.file);
        lines.Key("size", std::to_string(file.size));
        lines.Key("sha256", file.sha256);
    }
    return lines.Done();
}

std::string ManifestDate(const std::tm& local)
{
    return TimeText(local, "%Y-%m-%d %H:%M:%S");
}
