#include "platform/channel_request.h"

#include "platform/instance_channel_protocol.h"

ChannelRequest ReadChannelRequest(std::string_view received)
{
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
