#include "catalogue/bootloader_programmers.h"

#include "catalogue/text_helpers.h"

#include <algorithm>
#include <iterator>

namespace {

std::string_view TrimWhiteSpace(std::string_view text)
{
    constexpr std::string_view kWhite = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhite);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The programmer types of avrdude that speak to a bootloader: STK500 v1 and
// v2 bootloaders (arduino, wiring), urboot, XBeeBoot, AVR109 (butterfly),
// Micronucleus, Teensy and Atmel's FLIP.
constexpr std::string_view kBootloaderTypes[] = {
    "arduino",      "wiring",       "urclock", "xbee",  "butterfly",
    "butterfly_mk", "micronucleus", "teensy",  "flip1", "flip2",
};

} // namespace

bool IsBootloaderProgrammer(std::string_view type, std::string_view progModes)
{
    if (!TrimWhiteSpace(progModes).empty()) {
        // Self-programming (PM_SPM) and no way into the chip from outside.
        bool onlySelfProgramming = true;
        for (std::size_t start = 0; start <= progModes.size();) {
            const std::size_t bar = std::min(progModes.find('|', start), progModes.size());
            onlySelfProgramming &= TrimWhiteSpace(progModes.substr(start, bar - start)) == "PM_SPM";
            start = bar + 1;
        }
        return onlySelfProgramming;
    }
    std::string_view bare = TrimWhiteSpace(type);
    if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') {
        bare = bare.substr(1, bare.size() - 2);
    }
    return std::any_of(std::begin(kBootloaderTypes), std::end(kBootloaderTypes),
                       [&](std::string_view known) { return EqualsIgnoringCase(known, bare); });
}
