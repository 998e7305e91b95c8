#include "platform/channel_request.h"
#include "platform/instance_channel_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadChannelRequest, JudgesTheFirstLineOnly)
{
    const std::string longest(kLongestRequest, 'x');
    const std::pair<std::string, ChannelRequest> cases[] = {
        {"", ChannelRequest::Incomplete},
        {"do", ChannelRequest::Incomplete},
        {"done", ChannelRequest::Incomplete},
        {longest, ChannelRequest::Incomplete},
        {longest + "x", ChannelRequest::Unknown},
        {"done\n", ChannelRequest::JobDone},
        {"restore\n", ChannelRequest::Restore},
        {"done\nrestore\n", ChannelRequest::JobDone},
        {"restore\ndone\n", ChannelRequest::Restore},
        {"done\r\n", ChannelRequest::Unknown},
        {"DONE\n", ChannelRequest::Unknown},
        {" done\n", ChannelRequest::Unknown},
        {"\n", ChannelRequest::Unknown},
        {std::string("do\0e\n", 5), ChannelRequest::Unknown},
        {"garbage\n", ChannelRequest::Unknown},
    };
    for (const auto& [received, request] : cases) {
        EXPECT_EQ(ReadChannelRequest(received), request) << '"' << received << '"';
    }
}

} // namespace
