#include "settings/settings_format.h"

#include "catalogue/text_helpers.h"

namespace {

std::string Line(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + value.size() + 6);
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
