/*
 * Checks how the command line is split into files, a preset name and options, and which messages a
 * start prints when a preset or a display is missing. The functions are called directly with word
 * lists and a made-up current folder, mostly in tables that pair an input with its expected
 * result. StartPresetOf and StartFiles read the same words separately, so their table checks both
 * on every row: a word taken as the preset's name must not turn up as a file.
 */
#include "app/display_check.h"
#include "app/start_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(StartFiles, TakesTheArgumentsThatAreNoOption)
{
    // A leading "./" is dropped but ".." is kept as written, so ../fw/blink.hex becomes
    // /home/u/../fw/blink.hex. An option that takes a value swallows the next word, as -platform
    // does with offscreen, while -reverse leaves blink.hex to be a file.
    const struct
    {
        Words arguments;
        Words files;
    } cases[] = {
        {{}, {}},
        {{"blink.hex"}, {"/home/u/blink.hex"}},
        {{"./blink.hex"}, {"/home/u/blink.hex"}},
        {{"../fw/blink.hex"}, {"/home/u/../fw/blink.hex"}},
        {{"/srv/fw/blink.hex"}, {"/srv/fw/blink.hex"}},
        {{"blink.hex", "blink.eep"}, {"/home/u/blink.hex", "/home/u/blink.eep"}},
        // Options, and the values of Qt's options that take one.
        {{"-platform", "offscreen", "blink.hex"}, {"/home/u/blink.hex"}},
        {{"--style", "fusion", "-reverse", "blink.hex"}, {"/home/u/blink.hex"}},
        {{"-", ""}, {}},
        {{"--", "-odd-name.hex"}, {"/home/u/-odd-name.hex"}},
        // "-done" beside a name with a '.' is no notice, so the name counts;
        // a notice names no file.
        {{"-done", "blink.hex"}, {"/home/u/blink.hex"}},
        {{"-done", "firmware"}, {}},
    };
    for (const auto& [arguments, files] : cases) {
        EXPECT_EQ(StartFiles(arguments, "/home/u"), files)
            << (arguments.empty() ? std::string() : arguments.back());
    }
}

TEST(StartFiles, JoinsTheCurrentFolderWithOneSlash)
{
    // The root folder already ends in a slash, and a second one must not be added. In the last
    // case every leading "./" goes, not just the first.
    EXPECT_EQ(AbsolutePath("a.hex", "/"), "/a.hex");
    EXPECT_EQ(AbsolutePath("a.hex", "/home/u/"), "/home/u/a.hex");
    EXPECT_EQ(AbsolutePath("././a.hex", "/home/u"), "/home/u/a.hex");
}

TEST(StartPreset, TakesTheNameAfterTheOptionWhichIsNoFile)
{
    const std::optional<std::string> none;
    const struct
    {
        Words arguments;
        std::optional<std::string> name;
        // Tells an option without a name from no option at all, since the name is empty in both
        // cases. An empty name counts as missing.
        bool nameMissing;
        Words files;
    } cases[] = {
        {{}, none, false, {}},
        {{"blink.hex"}, none, false, {"/home/u/blink.hex"}},
        {{"--preset", "Arduino Uno"}, "Arduino Uno", false, {}},
        {{"--preset=Arduino Uno"}, "Arduino Uno", false, {}},
        {{"--preset==a b="}, "=a b=", false, {}},
        // The name is taken whatever it looks like.
        {{"--preset", "-done"}, "-done", false, {}},
        {{"--preset", "blink.hex", "data.eep"}, "blink.hex", false, {"/home/u/data.eep"}},
        // The preset and the files, in any order.
        {{"a.hex", "--preset", "USBasp", "b.eep"},
         "USBasp",
         false,
         {"/home/u/a.hex", "/home/u/b.eep"}},
        {{"-platform", "offscreen", "--preset=x", "a.hex"}, "x", false, {"/home/u/a.hex"}},
        // The last one counts.
        {{"--preset", "one", "--preset=two"}, "two", false, {}},
        {{"--preset=", "--preset", "two"}, "two", false, {}},
        // No name.
        {{"--preset"}, none, true, {}},
        {{"a.hex", "--preset"}, none, true, {"/home/u/a.hex"}},
        {{"--preset="}, none, true, {}},
        {{"--preset", ""}, none, true, {}},
        {{"--preset", "x", "--preset"}, none, true, {}},
        // After "--" it is a file; so is anything that merely begins alike.
        {{"--", "--preset", "x"}, none, false, {"/home/u/--preset", "/home/u/x"}},
        {{"--presets", "x"}, none, false, {"/home/u/x"}},
        // A notice beside a preset's name is no notice: the name is no file.
        {{"--preset", "x-done", "firmware"}, "x-done", false, {"/home/u/firmware"}},
    };
    // The name after "--preset=" starts behind the first =, so "--preset==a b=" gives "=a b=". A
    // later option replaces the earlier result completely: "--preset x --preset" ends with no name
    // and nameMissing set, and a good name after "--preset=" clears the flag again.
    for (const auto& [arguments, name, nameMissing, files] : cases) {
        // front() must not be called on an empty list, and the first row is one.
        const std::string what = arguments.empty() ? std::string() : arguments.front();
        EXPECT_EQ(StartPresetOf(arguments), (StartPreset{name, nameMissing})) << what;
        EXPECT_EQ(StartFiles(arguments, "/home/u"), files) << what;
    }
}

// Control bytes come out as \x and two upper-case hex digits: a line feed, byte 10, shows as \x0A,
// and byte 127 as \x7F. UTF-8 letters and quotes pass unchanged. With no presets the heading of
// the list is left out too.
TEST(NoPresetMessage, NamesTheNameAndListsThePresetsSafely)
{
    EXPECT_EQ(NoPresetMessage("Uno", {"Arduino Uno", "USBasp"}), "korvel: no preset named \"Uno\"\n"
                                                                 "korvel: the presets are:\n"
                                                                 "  Arduino Uno\n"
                                                                 "  USBasp\n");
    EXPECT_EQ(NoPresetMessage("", {}), "korvel: no preset named \"\"\n");
    // A terminal's escape sequences and line ends show as text.
    EXPECT_EQ(NoPresetMessage("\x1b]0;x\x07", {"two\nlines\x7f", "Ünï \"q\""}),
              "korvel: no preset named \"\\x1B]0;x\\x07\"\n"
              "korvel: the presets are:\n"
              "  two\\x0Alines\\x7F\n"
              "  Ünï \"q\"\n");
}

TEST(NoDisplayMessage, OnlyWhenEveryPlatformTriedNeedsAMissingDisplay)
{
    // The fields are the platform, DISPLAY and WAYLAND_DISPLAY. Platforms separated by semicolons
    // are alternatives, so in "xcb;offscreen" the second, which needs no display, is enough to
    // suppress the message. What follows a colon is ignored for this decision: "wayland-egl:foo=1"
    // still counts as needing a display.
    const struct
    {
        DisplayEnvironment environment;
        bool message;
    } cases[] = {
        {{"", "", ""}, true},
        {{"xcb", "", ""}, true},
        {{"wayland", "", ""}, true},
        {{"wayland;xcb", "", ""}, true},
        {{"wayland-egl:foo=1;xcb", "", ""}, true},
        {{"", ":0", ""}, false},
        {{"", "", "wayland-0"}, false},
        {{"xcb", ":99", ""}, false},
        {{"offscreen", "", ""}, false},
        {{"minimal", "", ""}, false},
        {{"vnc:size=800x600", "", ""}, false},
        {{"xcb;offscreen", "", ""}, false},
        // Qt says itself what it thinks of a name it does not know.
        {{"no-such-platform", "", ""}, false},
    };
    for (const auto& [environment, message] : cases) {
        // An empty text means that there is nothing to report.
        const std::string line = NoDisplayMessage(environment);
        EXPECT_EQ(!line.empty(), message) << environment.qpaPlatform;
        if (message) {
            EXPECT_NE(line.find("no display"), std::string::npos);
            EXPECT_NE(line.find("DISPLAY"), std::string::npos);
            EXPECT_NE(line.find("WAYLAND_DISPLAY"), std::string::npos);
            // The message carries no line end of its own.
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

TEST(NoDisplayMessage, APlatformArgumentOutweighsTheEnvironment)
{
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // One dash or two make no difference. In the last case -platform has no value after it, so the
    // environment's xcb stays in force.
    EXPECT_EQ(ReadDisplayEnvironment({"-platform", "offscreen"}).qpaPlatform, "offscreen");
    EXPECT_EQ(ReadDisplayEnvironment({"--platform", "minimal", "a.hex"}).qpaPlatform, "minimal");
    EXPECT_EQ(ReadDisplayEnvironment({"a.hex"}).qpaPlatform, "xcb");
    EXPECT_EQ(ReadDisplayEnvironment({"-platform"}).qpaPlatform, "xcb");
}

} // namespace
