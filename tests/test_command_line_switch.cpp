/*
 * Pins down how a switch is found in a command line, by the POSIX rule on separate arguments and
 * by the Windows rule on one string. Both search for a substring and are put off by dots, so a
 * file name can hide the switch. The last test goes through the remembered command line, which is
 * shared by the whole process.
 */
#include "app/command_line_switch.h"

#include <gtest/gtest.h>

namespace {

struct PosixCase
{
    std::vector<std::string> arguments;
    bool expected;
};

TEST(ArgumentsHaveSwitch, FollowsThePosixRule)
{
    const PosixCase cases[] = {
        {{"-done"}, true},
        {{}, false},
        {{"-donex"}, true}, // a substring is enough
        {{"x-done"}, true},
        {{"-Done"}, false},              // case-sensitive
        {{"-done", "flash.hex"}, false}, // a '.' anywhere hides the switch
        {{"-done", "x"}, true},
        {{"-do", "ne"}, false}, // joined by a blank: "-do ne"
        {{"a", "-done"}, true},
    };
    for (const PosixCase& c : cases) {
        EXPECT_EQ(ArgumentsHaveSwitch(c.arguments, "-done"), c.expected)
            << testing::PrintToString(c.arguments);
    }
}

// With "-done file.hex" the last dot is the file's, so the switch before it is missed. A line with
// no dot, or with .EXE in capitals, finds nothing either.
TEST(WindowsCommandLineHasSwitch, LooksBehindTheLastDot)
{
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Korvel\\Korvel.exe -done", true},
        {"\"C:\\Program Files\\Korvel\\Korvel.exe\" -done", true},
        {"C:\\Korvel\\Korvel.EXE -done", false},
        {"C:\\Korvel\\Korvel.exe -done file.hex", false},
        {"C:\\Korvel\\Korvel.exe -donexyz", true},
        {"C:\\Korvel\\Korvel.exe", false},
        {"Korvel -done", false},
        {"C:\\Korvel\\Korvel.ex", false},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(WindowsCommandLineHasSwitch(line, "-done"), expected) << line;
    }
}

TEST(CommandLineHasSwitch, ReadsTheRememberedArgumentsAfterTheProgramPath)
{
    const char* withSwitch[] = {"/opt/korvel.d/korvel", "-done"};
    RememberCommandLine(2, withSwitch);
    EXPECT_EQ(CommandLineHasSwitch("-done"), 1); // the program path's '.' does not count

    const char* plain[] = {"/usr/bin/korvel"};
    // Replaces the arguments remembered above; a switch left over from them would give 1 here.
    RememberCommandLine(1, plain);
    EXPECT_EQ(CommandLineHasSwitch("-done"), 0);
}

} // namespace
