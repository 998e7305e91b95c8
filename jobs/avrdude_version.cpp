/*
 * Takes the version from the first "version " that is followed by major.minor digits, and decides
 * by the major number alone whether avrdude gets the safemode switch.
 */
#include "jobs/avrdude_version.h"

#include <cctype>

namespace {

// Reads a run of digits at `at`, advancing it; nullopt without digits.
std::optional<int> Number(std::string_view text, std::size_t& at)
{
    int value = 0;
    const std::size_t start = at;
    // The limit is tested before each digit, so the value stays below 1000000 and cannot overflow.
    // In "1234567.1" the run stops at the 7, which is no dot, and the match is passed over.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
           value < 100000) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > start ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<AvrdudeVersion> ParseAvrdudeVersion(std::string_view output)
{
    constexpr std::string_view kMarker = "version ";
    for (std::size_t found = output.find(kMarker); found != std::string_view::npos;
         found = output.find(kMarker, found + 1)) {
        std::size_t at = found + kMarker.size();
        if (at < output.size() && (output[at] == 'v' || output[at] == 'V')) {
            ++at;
        }
        const auto major = Number(output, at);
        if (!major || at >= output.size() || output[at] != '.') {
            continue;
        }
        ++at;
        const auto minor = Number(output, at);
        // Whatever follows the minor number is ignored: "version v7.1.2" gives 7 and 1.
        if (minor) {
            return AvrdudeVersion{*major, *minor};
        }
    }
    return std::nullopt;
}

bool TakesSafemodeSwitch(const std::optional<AvrdudeVersion>& version)
{
    return version.has_value() && version->major < 7;
}
