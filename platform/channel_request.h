#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a second start has asked for, judged from the bytes it has sent so
// far.
enum class ChannelRequest
{
    Incomplete,   // no line yet, and room for one: wait for more
    JobDone,      // the notice that a job has finished
    Restore,      // restore and raise the window
    OpenFile,     // restore the window and take a file (ReadOpenFileRequest)
    ChoosePreset, // restore the window and choose a preset (ReadPresetRequest)
    Unknown,      // anything else, or too long without a line end: drop the client
};

// Which job a notice is about. A bare notice ("done", from a script that
// names no job) has neither value.
struct JobNotice
{
    std::optional<std::uint32_t> job; // the job's number, never 0
    std::optional<int> status;        // avrdude's exit status, 0 to 255

    bool operator==(const JobNotice&) const = default;
};

// Only the first line counts; whatever follows it is not looked at. A notice
// is "done" alone or "done <job> <status>" (decimal, one blank between); for
// JobDone, `notice` (when given) receives what the line names.
ChannelRequest ReadChannelRequest(std::string_view received, JobNotice* notice = nullptr);

// The request line a start with these arguments (program path left out)
// sends: "-done <job> <status>" gives the numbered notice, a bare "-done" or
// one whose values are no decimal numbers in range the bare one.
std::string JobDoneRequestFor(const std::vector<std::string>& arguments);
