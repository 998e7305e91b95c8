// Any bytes a client sends on the single-instance channel.

#include "fuzz_support.h"
#include "platform/channel_request.h"
#include "platform/open_file_request.h"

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
    if (request == ChannelRequest::OpenFile) {
        // A file request names an absolute path, which reads back the same
        // from the line a start would send for it.
        const auto path = ReadOpenFileRequest(received.substr(0, received.find('\n') + 1));
        FUZZ_CHECK(path && path->starts_with('/'));
        FUZZ_CHECK(path->find('\0') == std::string::npos);
        const std::string line = EncodeOpenFileRequest(*path);
        FUZZ_CHECK(line.find('\n') == line.size() - 1);
        FUZZ_CHECK(ReadOpenFileRequest(line) == path);
    }
    // Any path without a zero byte travels unchanged, as one line.
    std::string path(1, '/');
    path.append(received);
    std::erase(path, '\0');
    const std::string line = EncodeOpenFileRequest(path);
    FUZZ_CHECK(line.find('\n') == line.size() - 1);
    FUZZ_CHECK(ReadOpenFileRequest(line) == path);
    FUZZ_CHECK(ReadChannelRequest(line) == (line.size() <= kLongestOpenFileRequest
                                                ? ChannelRequest::OpenFile
                                                : ChannelRequest::Unknown));
    return 0;
}
