/*
 * Picks a part for a signature read by splitting the mode texts into names and taking the first
 * readable part that has a name in common with the programmer.
 */
#include "operations/stand_in_part.h"

#include <algorithm>
#include <string>

namespace {

// The mode names of a value such as "PM_SPM | PM_ISP".
std::vector<std::string_view> ModeNames(std::string_view modes)
{
    std::vector<std::string_view> names;
    std::size_t i = 0;
    while (i < modes.size()) {
        const std::size_t end = modes.find_first_of(" \t|", i);
        const std::size_t stop = end == std::string_view::npos ? modes.size() : end;
        // Separators in a row give empty pieces, which are skipped: in "PM_SPM | PM_ISP" the first
        // name ends at 6, the pieces at 7 and 8 are empty, and the second name starts at 9.
        if (stop > i) {
            names.push_back(modes.substr(i, stop - i));
        }
        i = stop + 1;
    }
    return names;
}

bool ShareAMode(const std::vector<std::string_view>& programmer, std::string_view part)
{
    const std::vector<std::string_view> names = ModeNames(part);
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
        return std::find(programmer.begin(), programmer.end(), name) != programmer.end();
    });
}

} // namespace

int StandInPart(std::string_view programmerModes, const std::vector<std::string_view>& partModes,
                const std::vector<bool>& hasSignature)
{
    const std::vector<std::string_view> programmer = ModeNames(programmerModes);
    // Should the lists differ in length, only indexes present in both are looked at.
    const std::size_t count = std::min(partModes.size(), hasSignature.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (hasSignature[i] && (programmer.empty() || ShareAMode(programmer, partModes[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
