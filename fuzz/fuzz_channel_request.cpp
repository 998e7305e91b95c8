// Any bytes a client sends on the single-instance channel.

#include "fuzz_support.h"
#include "platform/channel_request.h"
#include "platform/open_file_request.h"
#include "platform/preset_request.h"

#include <algorithm>
#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string_view received = AsText(data, size);
    JobNotice notice{12345u, 99};
    const ChannelRequest request = ReadChannelRequest(received, &notice);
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
    if (request == ChannelRequest::ChoosePreset) {
        // A preset request names a preset, which reads back the same from the
        // line a start would send for it.
        const auto name = ReadPresetRequest(received.substr(0, received.find('\n') + 1));
        FUZZ_CHECK(name && !name->empty());
        FUZZ_CHECK(name->find('\0') == std::string::npos);
        const std::string line = EncodePresetRequest(*name);
        FUZZ_CHECK(line.find('\n') == line.size() - 1);
        FUZZ_CHECK(ReadPresetRequest(line) == name);
        FUZZ_CHECK(ReadChannelRequest(line) == ChannelRequest::ChoosePreset);
    }
    // Any name without a zero byte travels unchanged, as one line, up to the
    // longest a start hands over.
    std::string name(received.substr(0, kLongestPresetName));
    std::erase(name, '\0');
    if (!name.empty()) {
        const std::string presetLine = EncodePresetRequest(name);
        FUZZ_CHECK(presetLine.find('\n') == presetLine.size() - 1);
        FUZZ_CHECK(ReadPresetRequest(presetLine) == name);
        FUZZ_CHECK(ReadChannelRequest(presetLine) == ChannelRequest::ChoosePreset);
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
    if (request != ChannelRequest::JobDone) {
        // Only a notice says anything about a job.
        FUZZ_CHECK((notice == JobNotice{12345u, 99}));
        return 0;
    }
    // A notice names a job and a status together, or neither; and it is
    // exactly the line that a start would send for them.
    FUZZ_CHECK(notice.job.has_value() == notice.status.has_value());
    std::vector<std::string> arguments{"-done"};
    if (notice.job) {
        FUZZ_CHECK(*notice.job != 0 && *notice.status >= 0 && *notice.status <= 255);
        arguments.push_back(std::to_string(*notice.job));
        arguments.push_back(std::to_string(*notice.status));
    }
    const std::string noticeLine = JobDoneRequestFor(arguments);
    FUZZ_CHECK(received.substr(0, noticeLine.size()) == noticeLine);
    return 0;
}
