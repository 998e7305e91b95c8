/*
 * Turns a list of presets into the text of the preset file and back. FormatPresetFile writes a
 * [preset] section for each, and PresetFileReader goes through the text line by line, gathering
 * keys in m_preset until the next section line or the end of the text moves it to the result. Both
 * directions share kTextFields, and Unquoted undoes what Quoted does. A reading gives either all
 * presets or the first fault with its line number. Unknown sections and keys are skipped, not
 * refused.
 */
#include "settings/preset_file.h"

#include "catalogue/text_helpers.h"

#include <optional>
#include <set>

namespace {

// Each line must start with '#', or the reader would take the header for content.
constexpr std::string_view kHeader =
    "# Korvel presets: one [preset] section for each, in the order of the preset list.\n"
    "# Text values stand in double quotes; \\\\ \\\" \\n \\r \\t and \\xHH are escapes.\n";
constexpr std::string_view kSection = "preset";

// A text field of a preset and its key in the file, in the order written.
struct TextField
{
    std::string_view key;
    std::optional<std::string> Preset::*member;
};

// One entry serves both writing and reading, so a new text field needs only a line here. Renaming
// a key makes the reader skip that value in existing files without a fault.
constexpr TextField kTextFields[] = {
    {"part", &Preset::part},
    {"programmer", &Preset::programmer},
    {"port", &Preset::port},
    {"baud_rate", &Preset::baudRate},
    {"bit_clock", &Preset::bitClock},
    {"extra_options", &Preset::extraOptions},
    {"file_format", &Preset::fileFormat},
    {"flash_file", &Preset::flashFile},
    {"eeprom_file", &Preset::eepromFile},
};
constexpr std::string_view kNameKey = "name";
constexpr std::string_view kVerifyKey = "verify";

// Spaces and tabs only: a value's other control bytes are its own, and
// written as escapes.
bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpaceOrTab(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpaceOrTab(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// `text` in double quotes, so that every byte reads back as it was and the
// value stays on its line.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20. As unsigned it is written unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                quoted += "\\x";
                AppendHexByte(quoted, byte);
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

// Writes the value as given; free text must go through Quoted first, or a line break in it would
// split the line.
void AppendLine(std::string& file, std::string_view key, std::string_view value)
{
    file.append(key).append(" = ").append(value) += '\n';
}

// For fault messages only: nothing is escaped, unlike in Quoted.
std::string InQuotes(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text) += '"';
    return quoted;
}

// Reads one text file into presets, stopping at the first fault.
class PresetFileReader
{
public:
    // Good for one call: line count, names and presets are not reset, and the result is moved out.
    PresetFileReading Read(std::string_view text)
    {
        // An editor may have put a byte order mark in front.
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        ForEachLine(text, [this](std::string_view line) {
            ++m_line;
            // Trimmed leaves '\r' alone, so in a file with Windows line ends it would count as
            // text after the closing quote.
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            // After a fault the remaining lines are still visited but ignored, so the first
            // message stands.
            if (m_error.empty()) {
                ReadLine(line);
            }
        });
        // No section line follows the last preset, so it is closed here.
        if (m_error.empty()) {
            EndSection();
        }
        if (!m_error.empty()) {
            return {{}, m_error};
        }
        return {std::move(m_presets), {}};
    }

private:
    void Fail(int line, std::string_view what)
    {
        m_error = "line " + std::to_string(line) + ": ";
        m_error.append(what);
    }

    void ReadLine(std::string_view line)
    {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            return;
        }
        if (line.front() == '[') {
            ReadSectionLine(line);
            return;
        }
        // The first '=' divides the line, so a value may hold more of them, as in port = "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Fail(m_line, "this line is neither \"key = value\" nor a [section]");
            return;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key.empty()) {
            Fail(m_line, "the line has no key before '='");
            return;
        }
        if (!m_inSection) {
            Fail(m_line, InQuotes(key).append(" stands before any [preset] line"));
            return;
        }
        // Within a section of another name m_preset is empty: its lines must still look like "key
        // = value", but their values are not examined.
        if (m_preset) {
            ReadKey(key, Trimmed(line.substr(equals + 1)));
        }
    }

    void ReadSectionLine(std::string_view line)
    {
        if (!line.ends_with(']')) {
            Fail(m_line, "the section name has no closing ']'");
            return;
        }
        // The section before ends first, so a missing name is reported at that section's own line.
        EndSection();
        if (!m_error.empty()) {
            return;
        }
        m_inSection = true;
        // A section of another name is what a newer Korvel may have added:
        // its lines are passed over.
        if (Trimmed(line.substr(1, line.size() - 2)) == kSection) {
            m_preset.emplace();
            m_sectionLine = m_line;
            m_keys.clear();
        }
    }

    void EndSection()
    {
        if (!m_preset) {
            return;
        }
        // ReadName refuses an empty name, so an empty one here means that no name line came.
        if (m_preset->name.empty()) {
            Fail(m_sectionLine, "the preset has no name");
            return;
        }
        m_presets.push_back(std::move(*m_preset));
        // Moving from the preset leaves the optional filled; without the reset, a following
        // section of another name would write its keys into it.
        m_preset.reset();
    }

    void ReadKey(std::string_view key, std::string_view value)
    {
        std::optional<std::string> Preset::*member = nullptr;
        for (const TextField& field : kTextFields) {
            if (field.key == key) {
                member = field.member;
            }
        }
        // Comes before the checks for repeats and quotes, so an unknown key may occur twice or
        // have a bare value.
        if (key != kNameKey && key != kVerifyKey && member == nullptr) {
            return; // a key of a newer Korvel's
        }
        const std::string keyText(key);
        if (!m_keys.insert(keyText).second) {
            Fail(m_line, InQuotes(key).append(" is given twice in one preset"));
            return;
        }
        // Handled before Unquoted, which would refuse the bare yes or no that FormatPresetFile
        // writes.
        if (key == kVerifyKey) {
            ReadVerify(value);
            return;
        }
        std::optional<std::string> text = Unquoted(value);
        if (!text) {
            return;
        }
        // An empty text still sets the field, which differs from a key left out: the former is a
        // value, the latter leaves the control as it is.
        if (member != nullptr) {
            (*m_preset).*member = std::move(*text);
            return;
        }
        ReadName(std::move(*text));
    }

    void ReadName(std::string name)
    {
        if (name.empty()) {
            Fail(m_line, "the name is empty");
            return;
        }
        // Names are compared exactly over the whole file, as FindPreset does, which would only
        // ever find the first of two equal ones.
        if (!m_names.insert(name).second) {
            Fail(m_line, "another preset has the same name");
            return;
        }
        m_preset->name = std::move(name);
    }

    void ReadVerify(std::string_view value)
    {
        if (value == "yes" || value == "\"yes\"") {
            m_preset->verify = true;
        } else if (value == "no" || value == "\"no\"") {
            m_preset->verify = false;
        } else {
            Fail(m_line, "verify is neither yes nor no");
        }
    }

    // The text of a quoted value, or nothing (and the fault said).
    std::optional<std::string> Unquoted(std::string_view value)
    {
        if (!value.starts_with('"')) {
            Fail(m_line, "the value does not start with a double quote");
            return std::nullopt;
        }
        std::string text;
        for (std::size_t i = 1; i < value.size(); ++i) {
            const char c = value[i];
            if (c == '"') {
                if (i + 1 != value.size()) {
                    Fail(m_line, "there is more after the value's closing quote");
                    return std::nullopt;
                }
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            // In "a\x41b" the backslash is at 2 and Unescape takes the 3 bytes x41, so i becomes 5
            // and the loop goes on at b. The text is then aAb, since 4 * 16 + 1 is 65, the code of
            // A.
            const std::optional<std::size_t> used = Unescape(value.substr(i + 1), text);
            if (!used) {
                Fail(m_line, "the value holds a bad escape after '\\'");
                return std::nullopt;
            }
            i += *used;
        }
        // Also reached when the last quote is escaped, as in "a\", because Unescape takes it as
        // text.
        Fail(m_line, "the value has no closing quote");
        return std::nullopt;
    }

    // Appends the byte of the escape that `rest` (after the backslash)
    // starts with; how many bytes of `rest` it took, or nothing when it is
    // no escape.
    static std::optional<std::size_t> Unescape(std::string_view rest, std::string& text)
    {
        if (rest.empty()) {
            return std::nullopt;
        }
        switch (rest.front()) {
        case '\\':
        case '"':
            text += rest.front();
            return 1;
        case 'n':
            text += '\n';
            return 1;
        case 'r':
            text += '\r';
            return 1;
        case 't':
            text += '\t';
            return 1;
        case 'x':
            // The length is tested first, so that a value ending in \x or \x4 is not read past its
            // end.
            if (rest.size() >= 3 && HexDigitValue(rest[1]) >= 0 && HexDigitValue(rest[2]) >= 0) {
                text += static_cast<char>(HexDigitValue(rest[1]) * 16 + HexDigitValue(rest[2]));
                return 3;
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    int m_line = 0;
    std::string m_error;
    std::vector<Preset> m_presets;
    // Kept for the whole file, while m_keys starts empty with each preset.
    std::set<std::string> m_names;
    // Stays true from the first section line on, whatever its name; m_preset tells whether the
    // present section is being read.
    bool m_inSection = false;
    std::optional<Preset> m_preset; // the [preset] section being read
    int m_sectionLine = 0;
    std::set<std::string> m_keys; // those of the section being read
};

} // namespace

// Names must be neither empty nor repeated, or ReadPresetFile will refuse the text. The builtIn
// flag is not written.
std::string FormatPresetFile(const std::vector<Preset>& presets)
{
    std::string file(kHeader);
    for (const Preset& preset : presets) {
        file += "\n[preset]\n";
        AppendLine(file, kNameKey, Quoted(preset.name));
        for (const TextField& field : kTextFields) {
            // Tests whether the field has a value, not whether it is empty: an empty text is
            // written as "", an absent one gets no line.
            if (const auto& value = preset.*field.member) {
                AppendLine(file, field.key, Quoted(*value));
            }
            // Places verify after the file format, even when that has no value. The test relies on
            // the key's spelling in kTextFields; if it is renamed only there, verify is no longer
            // written.
            if (field.key == "file_format" && preset.verify) {
                AppendLine(file, kVerifyKey, *preset.verify ? "yes" : "no");
            }
        }
    }
    return file;
}

PresetFileReading ReadPresetFile(std::string_view text)
{
    return PresetFileReader().Read(text);
}
