#pragma once

#include <string_view>

// What a second start may say to the running main window. Every request is a
// single short line; anything else on the channel is ignored.
// A notice that names its job reads "done <job> <status>\n".
inline constexpr std::string_view kJobDoneRequest = "done\n";
inline constexpr std::string_view kRestoreRequest = "restore\n";
// The running window's answer once it has restored itself. Starts never wait
// for it; it lets tooling tell when the window is up and handling requests.
inline constexpr std::string_view kRestoredReply = "restored\n";
// Longest request accepted, line end left out ("done 4294967295 255"); a
// client that sends more is dropped.
inline constexpr std::size_t kLongestRequest = 24;
