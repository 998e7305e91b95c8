#pragma once

#include <optional>
#include <string>
#include <string_view>

// The request of a start with a file, "korvel FILE", to the running window:
// put FILE into its file box. One line: "open " and the absolute path, with
// '%', control characters and DEL written as %XX, so that any path a system
// allows (a line end in it included) stays one line.
inline constexpr std::string_view kOpenFileRequestPrefix = "open ";
// A path of PATH_MAX bytes, each written as %XX, its prefix and line end.
inline constexpr std::size_t kLongestOpenFileRequest = 5 + 3 * 4096 + 1;

// The request line for `absolutePath`.
std::string EncodeOpenFileRequest(std::string_view absolutePath);

// The path of an open-file request: `line` is the first line received, line
// end included. Nothing for a line that is no such request, or whose path is
// not absolute, holds a bad %-escape or a zero byte.
std::optional<std::string> ReadOpenFileRequest(std::string_view line);
