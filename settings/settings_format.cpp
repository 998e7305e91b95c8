/*
 * Turns settings into "key = value;" lines and finds single values in such text again. Line builds
 * each entry for both formatting functions, and the two readers differ only in which ";" ends the
 * value. Nothing is escaped, so a value with a line end in it does not read back whole.
 */
#include "settings/settings_format.h"

#include "catalogue/text_helpers.h"

#include <algorithm>

namespace {

std::string Line(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + value.size() + 6);
    // The key brings its own trailing blank: "Port " and "COM3" give "Port = COM3;" and CR LF.
    line.append(key).append("= ").append(value).append(";\r\n");
    return line;
}

} // namespace

std::string FormatSettings(std::string_view part, std::string_view programmer,
                           std::string_view port, std::string_view fileFormat, int verify)
{
    return Line(kDeviceKey, part) + Line(kProgrammerKey, programmer) + Line(kPortKey, port) +
           Line(kFileFormatKey, fileFormat) + Line(kVerifyKey, std::to_string(verify));
}

std::string ReadSetting(std::string_view settings, std::string_view key)
{
    const std::string_view line = ExtractBetweenView(settings, key, "\n");
    return std::string(TrimSpaces(ExtractBetweenView(line, "=", ";")));
}

std::string FormatOptionSettings(std::string_view baud, std::string_view bitClock,
                                 std::string_view extra)
{
    return Line(kBaudRateKey, baud) + Line(kBitClockKey, bitClock) + Line(kExtraOptionsKey, extra);
}

std::string ReadFreeSetting(std::string_view settings, std::string_view key)
{
    const std::string_view line = ExtractBetweenView(settings, key, "\n");
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    std::string_view value = line.substr(equals + 1);
    if (!value.empty() && value.back() == '\r') {
        value.remove_suffix(1);
    }
    // From " -D;-V;" the last ";" at index 6 leaves " -D;-V", trimmed to "-D;-V". Without any ";"
    // rfind gives npos, and min keeps the whole value.
    value = value.substr(0, std::min(value.size(), value.rfind(';')));
    return std::string(TrimSpaces(value));
}
