// Any bytes a client sends on the single-instance channel.

#include "fuzz_support.h"
#include "platform/channel_request.h"

#include <algorithm>

KORVEL_FUZZ_ENTRY
{
    const std::string_view received = AsText(data, size);
    const ChannelRequest request = ReadChannelRequest(received);
    // The window acts on the first verdict; bytes arriving later never
    // change it.
    for (std::size_t length = 0; length <= std::min<std::size_t>(size, 64); ++length) {
        const ChannelRequest early = ReadChannelRequest(received.substr(0, length));
        FUZZ_CHECK(early == ChannelRequest::Incomplete || early == request);
    }
    return 0;
}
