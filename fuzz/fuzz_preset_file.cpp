// Any presets file, and any names and values written into one.

#include "fuzz_support.h"
#include "settings/preset_file.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Takes the fuzzer's bytes apart into field values: a length byte, then
// that many bytes, so that every byte (zero, quotes, line ends) can turn up
// anywhere in a value.
class FieldSource
{
public:
    explicit FieldSource(std::string_view bytes) : m_bytes(bytes) {}

    bool Empty() const { return m_bytes.empty(); }

    std::string Text()
    {
        const std::size_t length = Byte() % 48;
        const std::string_view text = m_bytes.substr(0, length);
        m_bytes.remove_prefix(text.size());
        return std::string(text);
    }

    // A value or none, as the next byte says.
    std::optional<std::string> Field()
    {
        if (Byte() % 4 == 0) {
            return std::nullopt;
        }
        return Text();
    }

    unsigned char Byte()
    {
        if (m_bytes.empty()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(m_bytes.front());
        m_bytes.remove_prefix(1);
        return byte;
    }

private:
    std::string_view m_bytes;
};

std::vector<Preset> PresetsFrom(std::string_view bytes)
{
    FieldSource source(bytes);
    std::vector<Preset> presets;
    std::set<std::string> names;
    while (!source.Empty() && presets.size() < 8) {
        Preset preset;
        preset.name = source.Text();
        for (auto member : {&Preset::part, &Preset::programmer, &Preset::port, &Preset::baudRate,
                            &Preset::bitClock, &Preset::extraOptions, &Preset::fileFormat,
                            &Preset::flashFile, &Preset::eepromFile}) {
            preset.*member = source.Field();
        }
        const unsigned char verify = source.Byte() % 3;
        if (verify != 0) {
            preset.verify = verify == 1;
        }
        // A file holds no nameless preset and no name twice.
        if (!preset.name.empty() && names.insert(preset.name).second) {
            presets.push_back(std::move(preset));
        }
    }
    return presets;
}

} // namespace

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const PresetFileReading reading = ReadPresetFile(text);
    if (reading.error.empty()) {
        // What was read writes out and reads back the same.
        std::set<std::string> names;
        for (const Preset& preset : reading.presets) {
            FUZZ_CHECK(!preset.builtIn);
            FUZZ_CHECK(!preset.name.empty());
            FUZZ_CHECK(names.insert(preset.name).second);
        }
        const PresetFileReading again = ReadPresetFile(FormatPresetFile(reading.presets));
        FUZZ_CHECK(again.error.empty());
        FUZZ_CHECK(again.presets == reading.presets);
    } else {
        // An error names its line and loses the presets, never half of them.
        FUZZ_CHECK(reading.error.starts_with("line "));
        FUZZ_CHECK(reading.presets.empty());
    }
    // Any names and values written read back exactly.
    const std::vector<Preset> presets = PresetsFrom(text);
    const std::string file = FormatPresetFile(presets);
    const PresetFileReading written = ReadPresetFile(file);
    FUZZ_CHECK(written.error.empty());
    FUZZ_CHECK(written.presets == presets);
    return 0;
}
