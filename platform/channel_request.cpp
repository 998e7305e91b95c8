/*
 * Judges the bytes a client has sent so far and builds the line that announces a finished job.
 * ReadChannelRequest sorts by prefix first: the two long requests go to JudgeLongRequest with
 * their own limit and reader, the rest is matched as a restore line or a notice. Nothing is kept
 * between calls, so the caller passes everything received from the start each time.
 * JobDoneRequestFor checks its values with the same ReadNotice that the receiving side uses, so
 * both ends agree on what a numbered notice is.
 */
#include "platform/channel_request.h"

#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"
#include "platform/preset_request.h"

namespace {

// A path or a preset's name is far longer than the other requests, so each
// of these has a limit of its own; `request` is what a line that `read`
// accepts asks for.
template <typename Reader>
ChannelRequest JudgeLongRequest(std::string_view received, std::size_t longest, Reader read,
                                ChannelRequest request)
{
    // Here `longest` counts the line end. With a limit of 10, nine bytes without '\n' are
    // Incomplete and ten are Unknown; a '\n' at index 9 is still read, at index 10 it is not.
    const std::size_t lineEnd = received.find('\n');
    if (lineEnd == std::string_view::npos) {
        return received.size() >= longest ? ChannelRequest::Unknown : ChannelRequest::Incomplete;
    }
    if (lineEnd >= longest) {
        return ChannelRequest::Unknown;
    }
    return read(received.substr(0, lineEnd + 1)) ? request : ChannelRequest::Unknown;
}

} // namespace

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view kDoneWord = "done";
constexpr int kHighestStatus = 255;

// A decimal number without sign or leading zero, up to `highest`.
std::optional<std::uint64_t> ReadDecimal(std::string_view text, std::uint64_t highest)
{
    // Ten digits hold the largest 32-bit number, 4294967295, and cannot overflow the 64-bit sum.
    // "0" passes, "07" does not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= highest ? std::optional(value) : std::nullopt;
}

std::optional<JobNotice> ReadNotice(std::string_view job, std::string_view status)
{
    const auto number = ReadDecimal(job, std::numeric_limits<std::uint32_t>::max());
    const auto exit = ReadDecimal(status, kHighestStatus);
    // Job 0 is refused because jobDoneRequested uses it for a notice without a job.
    if (!number || *number == 0 || !exit) {
        return std::nullopt;
    }
    return JobNotice{static_cast<std::uint32_t>(*number), static_cast<int>(*exit)};
}

// The notice a request line (without its line end) carries, or nullopt when
// it is no notice.
std::optional<JobNotice> ReadNoticeLine(std::string_view line)
{
    if (line == kDoneWord) {
        return JobNotice{};
    }
    if (!line.starts_with(kDoneWord) || line.substr(kDoneWord.size(), 1) != " ") {
        return std::nullopt;
    }
    const std::string_view values = line.substr(kDoneWord.size() + 1);
    const std::size_t blank = values.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    // Split at the first blank only: "done 7 0" gives "7" and "0", while a second blank ends up in
    // one of the values or leaves the job empty, and ReadDecimal refuses it.
    return ReadNotice(values.substr(0, blank), values.substr(blank + 1));
}

} // namespace

ChannelRequest ReadChannelRequest(std::string_view received, JobNotice* notice)
{
    // A prefix that has arrived only in part falls through to the short requests and is judged
    // again when more bytes come.
    if (received.starts_with(kOpenFileRequestPrefix)) {
        return JudgeLongRequest(received, kLongestOpenFileRequest, ReadOpenFileRequest,
                                ChannelRequest::OpenFile);
    }
    if (received.starts_with(kPresetRequestPrefix)) {
        return JudgeLongRequest(received, kLongestPresetRequest, ReadPresetRequest,
                                ChannelRequest::ChoosePreset);
    }
    const std::size_t lineEnd = received.find('\n');
    if (lineEnd == std::string_view::npos) {
        return received.size() > kLongestRequest ? ChannelRequest::Unknown
                                                 : ChannelRequest::Incomplete;
    }
    const std::string_view request = received.substr(0, lineEnd + 1);
    if (request == kRestoreRequest) {
        return ChannelRequest::Restore;
    }
    // Unlike the long limits, kLongestRequest leaves the line end out, hence the + 1.
    if (request.size() > kLongestRequest + 1) {
        return ChannelRequest::Unknown;
    }
    const std::optional<JobNotice> read = ReadNoticeLine(request.substr(0, lineEnd));
    if (!read) {
        return ChannelRequest::Unknown;
    }
    if (notice != nullptr) {
        *notice = *read;
    }
    return ChannelRequest::JobDone;
}

std::string JobDoneRequestFor(const std::vector<std::string>& arguments)
{
    const auto done = std::find(arguments.begin(), arguments.end(), "-done");
    // The count includes "-done" itself, so both values exist before they are read. {"-done", "7",
    // "0"} gives "done 7 0" and a line end; {"-done", "7"} gives the bare request.
    if (done != arguments.end() && arguments.end() - done >= 3 &&
        ReadNotice(*(done + 1), *(done + 2))) {
        return std::string(kDoneWord) + ' ' + *(done + 1) + ' ' + *(done + 2) + '\n';
    }
    return std::string(kJobDoneRequest);
}
