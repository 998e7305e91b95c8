/*
 * Reads a manifest line by line into a BackupManifest, or into the first fault with its line. Keys
 * gather as text in the open section; the next header or the end of the text closes it, and only
 * then are its required keys checked and its values moved into the manifest. A final step sorts
 * the files and tests the rules that span sections. Once a fault is set no later step runs, so
 * each step can rely on the ones before it.
 */
#include "operations/backup_manifest_reader.h"

#include "catalogue/text_helpers.h"
#include "operations/manifest_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

// All the keys [backup] may have. The two missing from the required list below must come together
// or not at all, which TakeBackupSection checks.
constexpr std::array<std::string_view, 6> kBackupKeys{"part",    "programmer", "date",
                                                      "avrdude", "left_out",   "left_out_reason"};
constexpr std::array<std::string_view, 4> kRequiredBackupKeys{"part", "programmer", "date",
                                                              "avrdude"};
// Serves both as the allowed and as the required keys of a memory's section.
constexpr std::array<std::string_view, 3> kFileKeys{"file", "size", "sha256"};

bool IsBlankLine(std::string_view line)
{
    // An empty line counts as blank too, since nothing is found in it.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "YYYY-MM-DD HH:MM:SS", digits where the pattern has letters.
bool IsDate(std::string_view value)
{
    // Only the shape is tested: "9999-99-99 99:99:99" passes.
    constexpr std::string_view kPattern = "0000-00-00 00:00:00";
    if (value.size() != kPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (kPattern[i] == '0' ? !IsDigit(value[i]) : value[i] != kPattern[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> ReadSize(std::string_view value)
{
    // Leading zeros are accepted but count towards the 19 digits: "007" reads as 7.
    if (value.empty() || value.size() > 19 || !std::all_of(value.begin(), value.end(), IsDigit)) {
        return std::nullopt; // 19 digits always fit in 64 bits
    }
    std::uint64_t size = 0;
    for (const char c : value) {
        size = size * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return size;
}

// Upper-case digits are refused because CheckBackupFolder compares digests as plain text.
bool IsDigest(std::string_view value)
{
    return value.size() == 64 && std::all_of(value.begin(), value.end(), [](char c) {
               return IsDigit(c) || (c >= 'a' && c <= 'f');
           });
}

// Keeps empty words, so that a stray blank shows up: "a" and "b" with two blanks between them give
// "a", "" and "b".
std::vector<std::string> SplitAtSpaces(std::string_view value)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // With '<=' a blank at the end still gives a last empty word: for "a " start reaches 2, the
    // size, and one more round runs.
    while (start <= value.size()) {
        // When no blank is left, npos becomes the size; start then moves past it and the loop
        // ends.
        const std::size_t space = std::min(value.find(' ', start), value.size());
        words.emplace_back(value.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

std::string Quoted(std::string_view text)
{
    return Concat({"\"", text, "\""});
}

// Reads one text only: Read moves the result out, and the flags for sections already seen are not
// reset.
class ManifestParser
{
public:
    ManifestReading Read(std::string_view text)
    {
        if (text.empty()) {
            Fault(0, "the file is empty");
            return std::move(m_reading);
        }
        std::size_t number = 0;
        ForEachLine(text, [&](std::string_view line) {
            ++number;
            // After a fault the remaining lines are passed over unread.
            if (m_reading.Usable()) {
                ReadLine(number, line);
            }
        });
        // No header follows the last section, so it is closed here.
        if (m_reading.Usable()) {
            EndSection();
        }
        if (m_reading.Usable()) {
            Finish();
        }
        return std::move(m_reading);
    }

private:
    // The section being read: [backup] (no memory) or a memory's.
    struct Section
    {
        const ManifestMemory* memory = nullptr;
        // The line of the header, for faults that belong to the section as a whole.
        std::size_t line = 0;
        // std::less<> lets a string_view be looked up without making a string of it.
        std::map<std::string, std::string, std::less<>> values;
    };

    // Keeps the first fault only: reading stops there.
    void Fault(std::size_t line, std::string_view what)
    {
        if (m_reading.Usable()) {
            m_reading.line = line;
            m_reading.fault =
                line == 0 ? std::string(what) : Concat({"line ", std::to_string(line), ": ", what});
        }
    }

    void ReadLine(std::size_t number, std::string_view line)
    {
        // Tested first, so comment lines are held to the same characters. The blank test then
        // comes before front(), which needs a line that is not empty. '#' and '[' count only in
        // the first column.
        if (const std::string fault = ManifestCharacterFault(line); !fault.empty()) {
            Fault(number, fault);
        } else if (IsBlankLine(line) || line.front() == '#') {
            return;
        } else if (line.front() == '[') {
            StartSection(number, line);
        } else {
            ReadKey(number, line);
        }
    }

    void StartSection(std::size_t number, std::string_view line)
    {
        // The shortest header has a name of one letter, so "[]" is refused, as is a header with a
        // blank after its ']'.
        if (line.back() != ']' || line.size() < 3) {
            Fault(number, Quoted(line) + " is not a section header such as [flash]");
            return;
        }
        // Closes the section before this one first, so that a key missing there is reported ahead
        // of anything wrong with the new header.
        EndSection();
        if (!m_reading.Usable()) {
            return;
        }
        const std::string_view name = line.substr(1, line.size() - 2);
        Section section;
        section.line = number;
        if (name != "backup") {
            section.memory = FindManifestMemory(name);
            if (section.memory == nullptr) {
                Fault(number, Concat({"[", name,
                                      "] is no memory of a backup: a restore would not know what "
                                      "to do with it"}));
                return;
            }
            // A memory is accepted only once [backup] has been seen, which fixes that section as
            // the first.
            if (!m_backupSeen) {
                Fault(number, Concat({"[", name, "] before [backup], which comes first"}));
                return;
            }
        }
        // [backup] has a flag of its own; each memory has one at its index in kManifestMemories.
        const bool repeated = section.memory == nullptr
                                  ? m_backupSeen
                                  : m_memoriesSeen[ManifestMemoryIndex(*section.memory)];
        if (repeated) {
            Fault(number, Concat({"a second [", name, "]"}));
            return;
        }
        if (section.memory == nullptr) {
            m_backupSeen = true;
        } else {
            m_memoriesSeen[ManifestMemoryIndex(*section.memory)] = true;
        }
        // The section opens only after its header has passed every test.
        m_section = std::move(section);
    }

    // Needs an open section; its callers run after ReadKey has made sure of one.
    std::string SectionName() const
    {
        return Concat(
            {"[", m_section->memory != nullptr ? m_section->memory->memory : "backup", "]"});
    }

    void ReadKey(std::size_t number, std::string_view line)
    {
        // The first '=' divides the line, so a value may hold more of them: "programmer=a=b" gives
        // "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Fault(number, Quoted(line) + " has no '='");
            return;
        }
        if (!m_section) {
            Fault(number, "a key before the first section, [backup]");
            return;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key.empty()) {
            Fault(number, "no key before '='");
            return;
        }
        // A blank in front of the key is caught below instead, as an unknown key.
        if (IsBlank(key.back()) || (!value.empty() && IsBlank(value.front()))) {
            Fault(number, "a blank beside '=': the manifest has none");
            return;
        }
        const bool known =
            m_section->memory == nullptr ? IsOneOf(key, kBackupKeys) : IsOneOf(key, kFileKeys);
        if (!known) {
            Fault(number, Concat({"unknown key ", Quoted(key), " in ", SectionName(),
                                  ": a restore would not know what to do with it"}));
            return;
        }
        // Without this test emplace would silently keep the first value and drop the second.
        if (m_section->values.contains(key)) {
            Fault(number, Concat({"a second ", std::string(key), " in ", SectionName()}));
            return;
        }
        if (value.empty()) {
            Fault(number, Concat({"no value for ", key}));
            return;
        }
        // Values are checked as they are read, so the code that closes a section can use them
        // without checking again.
        if (const std::string fault = ValueFault(key, value); !fault.empty()) {
            Fault(number, fault);
            return;
        }
        m_section->values.emplace(key, value);
    }

    // What is wrong with a value of the section being read, or the empty text.
    std::string ValueFault(std::string_view key, std::string_view value) const
    {
        if (key == "date" && !IsDate(value)) {
            return Concat({"the date ", Quoted(value), " is not YYYY-MM-DD HH:MM:SS"});
        }
        if (key == "left_out") {
            return LeftOutFault(value);
        }
        if (key == "file") {
            if (value.find('/') != std::string_view::npos || value == "." || value == "..") {
                return Concat({"the file ", Quoted(value),
                               " is not a bare name: every file lies in the backup's folder"});
            }
            // The name is fixed for each memory. The pointer is set here because "file" is a known
            // key only in a memory's section.
            if (value != m_section->memory->file) {
                return Concat({"the file of ", SectionName(), " is ", Quoted(value), ", not ",
                               m_section->memory->file});
            }
        }
        if (key == "size" && !ReadSize(value)) {
            return Concat({"the size ", Quoted(value), " is not a number of bytes"});
        }
        if (key == "sha256" && !IsDigest(value)) {
            return Concat({"the SHA-256 ", Quoted(value), " is not 64 lower-case hex digits"});
        }
        return {};
    }

    static std::string LeftOutFault(std::string_view value)
    {
        std::vector<std::string> seen;
        // Each name must be a known memory and appear once; an empty word from a doubled blank is
        // looked up like any other.
        for (const std::string& memory : SplitAtSpaces(value)) {
            if (FindManifestMemory(memory) == nullptr) {
                return Concat({"left_out names ", Quoted(memory),
                               ", no memory of a backup (memories are separated by one blank)"});
            }
            if (std::find(seen.begin(), seen.end(), memory) != seen.end()) {
                return Concat({"left_out names ", memory, " twice"});
            }
            seen.push_back(memory);
        }
        return {};
    }

    // Every key the section needs is there: it goes into the manifest.
    void EndSection()
    {
        if (!m_section) {
            return;
        }
        // The section is taken out before it is judged, which leaves none open. SectionName()
        // cannot be used from here on, so the lambda below builds the name itself.
        Section section = std::move(*m_section);
        m_section.reset();
        auto missing = [&](std::string_view key) {
            Fault(section.line,
                  Concat({"[", section.memory != nullptr ? section.memory->memory : "backup",
                          "] has no ", key}));
        };
        std::vector<std::string_view> keys(kFileKeys.begin(), kFileKeys.end());
        if (section.memory == nullptr) {
            keys.assign(kRequiredBackupKeys.begin(), kRequiredBackupKeys.end());
        }
        // Being there is enough, because ReadKey stores no empty value.
        for (const std::string_view key : keys) {
            if (!section.values.contains(key)) {
                missing(key);
                return;
            }
        }
        if (section.memory == nullptr) {
            TakeBackupSection(section);
        } else {
            TakeFileSection(section);
        }
    }

    void TakeBackupSection(Section& section)
    {
        const bool leftOut = section.values.contains("left_out");
        // Differs when just one of the two is there; leftOut then tells which one.
        if (leftOut != section.values.contains("left_out_reason")) {
            Fault(section.line, leftOut ? "[backup] has left_out without left_out_reason"
                                        : "[backup] has left_out_reason without left_out");
            return;
        }
        BackupManifest& manifest = m_reading.manifest;
        // EndSection has made sure of these keys; operator[] would quietly add an empty value for
        // a missing one.
        manifest.part = std::move(section.values["part"]);
        manifest.programmer = std::move(section.values["programmer"]);
        manifest.date = std::move(section.values["date"]);
        manifest.avrdude = std::move(section.values["avrdude"]);
        if (leftOut) {
            manifest.leftOut = SplitAtSpaces(section.values["left_out"]);
            manifest.leftOutReason = std::move(section.values["left_out_reason"]);
        }
    }

    void TakeFileSection(Section& section)
    {
        BackupFileEntry entry;
        entry.memory = section.memory;
        entry.file = std::move(section.values["file"]);
        // The optional holds a number: ReadKey stored the text only after ReadSize had accepted
        // it.
        entry.size = *ReadSize(section.values["size"]);
        entry.sha256 = std::move(section.values["sha256"]);
        // Kept so that Finish can still point to the header after sorting.
        entry.line = section.line;
        m_reading.manifest.files.push_back(std::move(entry));
    }

    void Finish()
    {
        BackupManifest& manifest = m_reading.manifest;
        // Only a text of blank lines and comments gets here without [backup], since any other
        // section or key before it is a fault.
        if (!m_backupSeen) {
            Fault(0, "it has no [backup] section");
            return;
        }
        if (manifest.files.empty()) {
            Fault(0, "it names no memory file");
            return;
        }
        // Puts the files in the fixed order of the memories, whatever their order in the text;
        // CheckBackupFolder checks them and lists its writes in that order. No two entries tie, as
        // a repeated section is refused.
        std::sort(manifest.files.begin(), manifest.files.end(),
                  [](const BackupFileEntry& a, const BackupFileEntry& b) {
                      return ManifestMemoryIndex(*a.memory) < ManifestMemoryIndex(*b.memory);
                  });
        // A memory cannot both have a file and be listed as left out. The first clash in memory
        // order is reported, which need not be the first in the text.
        for (const BackupFileEntry& entry : manifest.files) {
            const auto& leftOut = manifest.leftOut;
            if (std::find(leftOut.begin(), leftOut.end(), entry.memory->memory) != leftOut.end()) {
                Fault(entry.line, Concat({"[", entry.memory->memory,
                                          "] is a memory that left_out says was not read"}));
                return;
            }
        }
    }

    // Its fault doubles as the signal to stop reading.
    ManifestReading m_reading;
    // Empty before the first header and after EndSection.
    std::optional<Section> m_section;
    bool m_backupSeen = false;
    std::array<bool, kManifestMemories.size()> m_memoriesSeen{};
};

} // namespace

ManifestReading ReadBackupManifest(std::string_view text)
{
    return ManifestParser().Read(text);
}
