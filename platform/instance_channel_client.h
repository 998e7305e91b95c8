#pragma once

#include <string>
#include <string_view>

enum class ChannelOutcome
{
    Delivered,  // a running main window took the request
    NoListener, // nobody listens (a stale socket has been removed)
    Busy,       // a window listens but accepts nothing now
};

// Hands `request` to the main window listening at `socketPath`, without
// waiting for it to be handled. Uses plain POSIX calls only, so that a start
// that merely delivers a notice loads and initialises nothing else.
ChannelOutcome SendChannelRequest(const std::string& socketPath, std::string_view request);
