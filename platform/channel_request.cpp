#include "platform/channel_request.h"

#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"

namespace {

// A path is far longer than the other requests, so this one has a limit of
// its own.
ChannelRequest JudgeOpenFileRequest(std::string_view received)
{
    const std::size_t lineEnd = received.find('\n');
    if (lineEnd == std::string_view::npos) {
        return received.size() >= kLongestOpenFileRequest ? ChannelRequest::Unknown
                                                          : ChannelRequest::Incomplete;
    }
    if (lineEnd >= kLongestOpenFileRequest) {
        return ChannelRequest::Unknown;
    }
    return ReadOpenFileRequest(received.substr(0, lineEnd + 1)) ? ChannelRequest::OpenFile
                                                                : ChannelRequest::Unknown;
}

} // namespace

ChannelRequest ReadChannelRequest(std::string_view received)
{
    if (received.starts_with(kOpenFileRequestPrefix)) {
        return JudgeOpenFileRequest(received);
    }
    const std::size_t lineEnd = received.find('\n');
    if (lineEnd == std::string_view::npos) {
        return received.size() > kLongestRequest ? ChannelRequest::Unknown
                                                 : ChannelRequest::Incomplete;
    }
    const std::string_view request = received.substr(0, lineEnd + 1);
    if (request == kJobDoneRequest) {
        return ChannelRequest::JobDone;
    }
    if (request == kRestoreRequest) {
        return ChannelRequest::Restore;
    }
    return ChannelRequest::Unknown;
}
