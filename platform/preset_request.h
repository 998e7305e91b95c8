#pragma once

#include <optional>
#include <string>
#include <string_view>

// The request of a start with a preset, "korvel --preset NAME", to the
// running window: choose the preset NAME. One line: "preset " and the name,
// escaped as in a file request, so that any name stays one line.
inline constexpr std::string_view kPresetRequestPrefix = "preset ";
// The longest name handed over; a start refuses a longer one.
inline constexpr std::size_t kLongestPresetName = 4096;
// A name of that length, each byte written as %XX, its prefix and line end.
inline constexpr std::size_t kLongestPresetRequest =
    kPresetRequestPrefix.size() + 3 * kLongestPresetName + 1;

// The request line for the preset `name`.
std::string EncodePresetRequest(std::string_view name);

// The name of a preset request: `line` is the first line received, line end
// included. Nothing for a line that is no such request, or whose name is
// empty, holds a bad %-escape or a zero byte.
std::optional<std::string> ReadPresetRequest(std::string_view line);
