/*
 * Checks the one-line text requests of the instance channel from both ends: the encoders that
 * write a line and the readers that sort or decode it. ReadChannelRequest is given the bytes
 * received so far and answers with the kind of the first line, with Incomplete while a line end
 * may still come, or with Unknown. Encoded lines go back through the matching decoder and through
 * ReadChannelRequest, so escaping, prefixes and length limits must change together. Most tests are
 * tables of input and expected result, and print the input of a row that fails.
 */
#include "platform/channel_request.h"
#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"
#include "platform/preset_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadChannelRequest, JudgesTheFirstLineOnly)
{
    // Text without a line end may grow to exactly kLongestRequest bytes and still be waited for;
    // one byte more is refused, so a client that never ends its line cannot be buffered forever.
    const std::string longest(kLongestRequest, 'x');
    // Only '\n' ends a line, so a '\r' before it belongs to the text and spoils the match. The row
    // with a zero byte passes its length, 5, because the string would otherwise stop at "do" and
    // be Incomplete instead of Unknown.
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
        {"open /home/u/blink.hex\n", ChannelRequest::OpenFile},
        {"open /home/u/blink.hex", ChannelRequest::Incomplete},
        {"open blink.hex\n", ChannelRequest::Unknown},
        {"open /a\ndone\n", ChannelRequest::OpenFile},
        {"done\nopen /a\n", ChannelRequest::JobDone},
        {"OPEN /a\n", ChannelRequest::Unknown},
        {"open\n", ChannelRequest::Unknown},
        {"preset Arduino Uno\n", ChannelRequest::ChoosePreset},
        {"preset Arduino Uno", ChannelRequest::Incomplete},
        {"preset USBasp\nrestore\n", ChannelRequest::ChoosePreset},
        {"preset \n", ChannelRequest::Unknown},
        {"preset\n", ChannelRequest::Unknown},
        {"presets x\n", ChannelRequest::Unknown},
    };
    for (const auto& [received, request] : cases) {
        EXPECT_EQ(ReadChannelRequest(received), request) << '"' << received << '"';
    }
}

TEST(ReadChannelRequest, ANoticeNamesItsJobAndExitStatusOrNothing)
{
    // A job runs from 1 to 4294967295 and a status from 0 to 255, both in plain decimal with
    // single blanks between. 4294967296 is 2^32, which would wrap to job 0 in 32 bits. The bare
    // "done" is valid and yields a default JobNotice.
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
        // Starts with values no row expects, so a reader that fills in the job and then rejects
        // the status is caught, as is a bare "done" that forgets to reset the notice.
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
    // The switch may stand anywhere, and only the two arguments after it count. Joining them
    // unchecked would turn "7 1" and "0" into "done 7 1 0", which the reader rejects, so each is
    // checked by itself first.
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
        // Holds for the fallback rows too: whatever the arguments are, the window still learns
        // that a job has ended.
        EXPECT_EQ(ReadChannelRequest(request), ChannelRequest::JobDone) << request;
    }
}

TEST(ReadChannelRequest, WaitsForAPathAsLongAsAnyTheSystemAllows)
{
    // A path of PATH_MAX bytes, all but its '/' written as escapes.
    const std::string request = EncodeOpenFileRequest("/" + std::string(4095, '\x01'));
    ASSERT_LE(request.size(), kLongestOpenFileRequest);
    EXPECT_EQ(ReadChannelRequest(request.substr(0, request.size() - 1)),
              ChannelRequest::Incomplete);
    EXPECT_EQ(ReadChannelRequest(request), ChannelRequest::OpenFile);
    // Beyond that, no line end in sight: the client is dropped.
    const std::string endless = "open /" + std::string(kLongestOpenFileRequest, 'x');
    // One byte below the limit there is still room for the line end. At the limit there is none,
    // so waiting longer could not give a valid request.
    EXPECT_EQ(ReadChannelRequest(endless.substr(0, kLongestOpenFileRequest - 1)),
              ChannelRequest::Incomplete);
    EXPECT_EQ(ReadChannelRequest(endless.substr(0, kLongestOpenFileRequest)),
              ChannelRequest::Unknown);
}

TEST(OpenFileRequest, CarriesEveryPathAsOneLine)
{
    // Control bytes, 0x7F and '%' itself are written as '%' and two uppercase hex digits. Blanks
    // and bytes from 0x80 up, such as the two of an accented letter in UTF-8, go through as they
    // are.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/blink.hex", "open /home/u/blink.hex\n"},
        {"/home/u/my firmware/a b.eep", "open /home/u/my firmware/a b.eep\n"},
        {"/tmp/100%.hex", "open /tmp/100%25.hex\n"},
        {"/tmp/two\nlines.hex", "open /tmp/two%0Alines.hex\n"},
        {"/tmp/\x1b]0;title\x07.hex", "open /tmp/%1B]0;title%07.hex\n"},
        {"/tmp/\x7f\xc3\xa9.hex", "open /tmp/%7F\xc3\xa9.hex\n"},
    };
    for (const auto& [path, line] : cases) {
        EXPECT_EQ(EncodeOpenFileRequest(path), line);
        EXPECT_EQ(ReadOpenFileRequest(line), path) << line;
        EXPECT_EQ(ReadChannelRequest(line), ChannelRequest::OpenFile) << line;
    }
}

TEST(OpenFileRequest, RefusesWhatNoStartSends)
{
    // The decoder checks the whole line again and does not rely on the encoder: a wrong escape or
    // a raw control character refuses the request rather than giving a changed path.
    const char* const lines[] = {
        "open relative.hex\n", // a start sends absolute paths only
        "open \n",
        "open /a%2\n",   // cut escape
        "open /a%zz\n",  // not hexadecimal
        "open /a%00b\n", // no file name holds a zero byte
        "open /a\tb\n",  // a raw control character
        "open /a",       // no line end
        "restore\n",
    };
    for (const char* line : lines) {
        EXPECT_EQ(ReadOpenFileRequest(line), std::nullopt) << line;
    }
}

TEST(PresetRequest, CarriesEveryNameAsOneLine)
{
    // The name is all that lies between the first blank and the line end, so " blanks " keeps both
    // its blanks. Names that look like a switch or another request, such as "done", stay names
    // because the prefix decides the kind.
    const std::pair<std::string, std::string> cases[] = {
        {"Arduino Uno", "preset Arduino Uno\n"},
        {"Arduino Nano (old bootloader)", "preset Arduino Nano (old bootloader)\n"},
        {" blanks ", "preset  blanks \n"},
        {"100% \"quoted\" = \\", "preset 100%25 \"quoted\" = \\\n"},
        {"two\r\nlines\t", "preset two%0D%0Alines%09\n"},
        {"\x1b]0;title\x07\x7f\xc3\xa9", "preset %1B]0;title%07%7F\xc3\xa9\n"},
        {"--preset", "preset --preset\n"},
        {"done", "preset done\n"},
    };
    for (const auto& [name, line] : cases) {
        EXPECT_EQ(EncodePresetRequest(name), line);
        EXPECT_EQ(ReadPresetRequest(line), name) << line;
        EXPECT_EQ(ReadChannelRequest(line), ChannelRequest::ChoosePreset) << line;
        // The decoders must not take each other's lines, or a preset name could be opened as a
        // file.
        EXPECT_EQ(ReadOpenFileRequest(line), std::nullopt) << line;
    }
    // The longest name a start hands over, every byte an escape.
    const std::string longest(kLongestPresetName, '\x01');
    // Seven bytes of "preset ", three for each byte of the name and one line end:
    // kLongestPresetRequest must hold at least 3 * kLongestPresetName + 8.
    const std::string request = EncodePresetRequest(longest);
    ASSERT_LE(request.size(), kLongestPresetRequest);
    EXPECT_EQ(ReadChannelRequest(request.substr(0, request.size() - 1)),
              ChannelRequest::Incomplete);
    EXPECT_EQ(ReadChannelRequest(request), ChannelRequest::ChoosePreset);
    EXPECT_EQ(ReadPresetRequest(request), longest);
    const std::string endless = "preset " + std::string(kLongestPresetRequest, 'x');
    // The same edge as for paths: the limit counts the line end, so a request that has reached it
    // without one is refused.
    EXPECT_EQ(ReadChannelRequest(endless.substr(0, kLongestPresetRequest - 1)),
              ChannelRequest::Incomplete);
    EXPECT_EQ(ReadChannelRequest(endless.substr(0, kLongestPresetRequest)),
              ChannelRequest::Unknown);
}

TEST(PresetRequest, RefusesWhatNoStartSends)
{
    // The rows with "open" and "restore" are valid requests, but of another kind, and must give no
    // name.
    const char* const lines[] = {
        "preset \n",      // no name
        "preset %2\n",    // cut escape
        "preset a%zz\n",  // not hexadecimal
        "preset a%00b\n", // no argument holds a zero byte
        "preset a\tb\n",  // a raw control character
        "preset a",       // no line end
        "open /a\n",      "restore\n",
    };
    for (const char* line : lines) {
        EXPECT_EQ(ReadPresetRequest(line), std::nullopt) << line;
    }
}

} // namespace
