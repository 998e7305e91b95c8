#include "settings/settings_format.h"

#include "catalogue/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <limits>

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
    std::string_view value = ExtractBetweenView(line, "=", ";");
    while (!value.empty() && value.back() == ' ') {
        value.remove_suffix(1);
    }
    while (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    return std::string(value);
}

int LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = std::min(number * 10 + (text[i] - '0'), kLimit);
    }
    number = negative ? -number : std::min(number, kLimit - 1);
    return static_cast<int>(number);
}
