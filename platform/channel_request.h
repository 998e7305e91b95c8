#pragma once

#include <string_view>

// What a second start has asked for, judged from the bytes it has sent so
// far.
enum class ChannelRequest
{
    Incomplete, // no line yet, and room for one: wait for more
    JobDone,    // the notice that a job has finished
    Restore,    // restore and raise the window
    OpenFile,   // restore the window and take a file (ReadOpenFileRequest)
    Unknown,    // anything else, or too long without a line end: drop the client
};

// Only the first line counts; whatever follows it is not looked at.
ChannelRequest ReadChannelRequest(std::string_view received);
