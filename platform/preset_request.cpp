/*
 * Builds and parses the one-line request that carries a preset's name.
 */
#include "platform/preset_request.h"

#include "platform/line_escape.h"

std::string EncodePresetRequest(std::string_view name)
{
    return std::string(kPresetRequestPrefix) + EscapeForLine(name) + '\n';
}

std::optional<std::string> ReadPresetRequest(std::string_view line)
{
    if (!line.starts_with(kPresetRequestPrefix) || !line.ends_with('\n')) {
        return std::nullopt;
    }
    std::optional<std::string> name = UnescapeLine(
        line.substr(kPresetRequestPrefix.size(), line.size() - kPresetRequestPrefix.size() - 1));
    // An empty name is caught only here: "preset \n" passes the tests above and leaves 8 - 7 - 1 =
    // 0 characters.
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}
