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
        {"done 4294967295 255", ChannelRequest::Incomplete},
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

TEST(ReadChannelRequest, ANoticeNamesItsJobAndExitStatusOrNothing)
{
    const std::pair<std::string, std::optional<JobNotice>> cases[] = {
        {"done\n", JobNotice{}},
        {"done 7 1\n", JobNotice{7u, 1}},
        {"done 1 0\n", JobNotice{1u, 0}},
        {"done 4294967295 255\n", JobNotice{4294967295u, 255}},
        {"done 7 1\nrestore\n", JobNotice{7u, 1}},
        // Anything else about a job is no notice at all.
        {"done 0 1\n", std::nullopt},
        {"done 4294967296 1\n", std::nullopt},
        {"done 7 256\n", std::nullopt},
        {"done 07 1\n", std::nullopt},
        {"done 7 -1\n", std::nullopt},
        {"done +7 1\n", std::nullopt},
        {"done 7\n", std::nullopt},
        {"done 7 1 2\n", std::nullopt},
        {"done  7 1\n", std::nullopt},
        {"done 7 1 \n", std::nullopt},
        {"done x y\n", std::nullopt},
        {"done 7 1\r\n", std::nullopt},
        {"done7 1\n", std::nullopt},
    };
    for (const auto& [received, expected] : cases) {
        JobNotice notice{99u, 99};
        const ChannelRequest request = ReadChannelRequest(received, &notice);
        EXPECT_EQ(request, expected ? ChannelRequest::JobDone : ChannelRequest::Unknown)
            << received;
        if (expected) {
            EXPECT_EQ(notice, *expected) << received;
        } else {
            EXPECT_EQ(notice, (JobNotice{99u, 99})) << "left alone: " << received;
        }
    }
}

TEST(JobDoneRequestFor, PassesTheJobAndStatusThatFollowTheSwitch)
{
    using Arguments = std::vector<std::string>;
    const std::pair<Arguments, std::string> cases[] = {
        {{"-done"}, "done\n"},
        {{"-done", "7", "1"}, "done 7 1\n"},
        {{"-done", "4294967295", "255"}, "done 4294967295 255\n"},
        {{"x", "-done", "12", "0", "y"}, "done 12 0\n"},
        // What a notice cannot carry falls back to the bare notice.
        {{"-done", "7"}, "done\n"},
        {{"-done", "0", "1"}, "done\n"},
        {{"-done", "7", "256"}, "done\n"},
        {{"-done", "7", "$?"}, "done\n"},
        {{"-done", "7 1", "0"}, "done\n"},
        {{}, "done\n"},
    };
    for (const auto& [arguments, expected] : cases) {
        const std::string request = JobDoneRequestFor(arguments);
        EXPECT_EQ(request, expected);
        EXPECT_EQ(ReadChannelRequest(request), ChannelRequest::JobDone) << request;
    }
}

} // namespace
