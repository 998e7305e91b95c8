/*
 * Checks the shell script that runs avrdude, first as text and then by running it under /bin/sh.
 * ComposeCommandLine quotes the values and joins them, and ComposeBatchScript wraps that line with
 * a title, the notice to the program and the final pause. ScriptRun puts stub programs in place of
 * avrdude and the notified program, and the stubs leave files that show what reached them. The
 * last test reads avrdude's version from its output and decides from it about the safemode switch.
 */
#include "jobs/avrdude_version.h"
#include "jobs/job_script.h"
#include "jobs/script_quoting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ComposeCommandLine, JoinsThePiecesAndLeavesAnEmptyPortOut)
{
    struct Case
    {
        const char* part;
        const char* programmer;
        const char* port;
        bool verify;
        // Goes into the command line as it stands, unlike the part, programmer and port. Whoever
        // builds it has to quote file names beforehand, as the row with 'a b.hex' does.
        const char* arguments;
        const char* expected;
    };
    // The blanks around the place of -V stay when the flag is left out, hence the two blanks
    // before "-e" while verifying. The shell drops them. Only an empty port is left out: a port of
    // one blank is still passed, in quotes.
    const Case cases[] = {
        {"ATmega328P", "arduino", "/dev/ttyUSB0", true, "-e",
         "avrdude -p ATmega328P -c arduino -P /dev/ttyUSB0  -e"},
        {"ATmega328P", "arduino", "/dev/ttyUSB0", false, "-e",
         "avrdude -p ATmega328P -c arduino -P /dev/ttyUSB0 -V -e"},
        {"", "", "", true, "", "avrdude -p '' -c ''  "},
        // avrdude refuses "-P ''": without -P its own default port applies.
        {"ATmega328P", "usbasp", "", false, "-e", "avrdude -p ATmega328P -c usbasp -V -e"},
        {"ATmega328P", "usbasp", " ", true, "-e", "avrdude -p ATmega328P -c usbasp -P ' '  -e"},
        {"ATtiny85", "usbasp", "usb", false, "-U flash:w:'a b.hex':i",
         "avrdude -p ATtiny85 -c usbasp -P usb -V -U flash:w:'a b.hex':i"},
        {"AT90S8515 (old)", "stk500v2", "/dev/tty S0", true, "-e",
         "avrdude -p 'AT90S8515 (old)' -c stk500v2 -P '/dev/tty S0'  -e"},
        {"it's", "p", "x; touch y", true, "-e", "avrdude -p 'it'\\''s' -c p -P 'x; touch y'  -e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeCommandLine(c.part, c.programmer, c.port, c.verify, c.arguments),
                  c.expected);
    }
}

TEST(QuoteArgument, QuotesAllButPlainValues)
{
    // Inside single quotes the shell expands nothing, but a single quote cannot stand there. It is
    // written by closing the quotes, adding an escaped quote and opening them again, so a'b
    // becomes 'a'\''b'.
    const std::pair<const char*, const char*> cases[] = {
        {"usb", "usb"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"a_b@c%d+e=f:g,h.i/j-k", "a_b@c%d+e=f:g,h.i/j-k"},
        {"", "''"},
        {"a b", "'a b'"},
        {"$HOME", "'$HOME'"},
        {"`id`", "'`id`'"},
        {"a'b", "'a'\\''b'"},
        {"~user", "'~user'"},
        {"*", "'*'"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(QuoteArgument(value), expected) << value;
    }
    // QuoteArgument would leave this plain name bare.
    EXPECT_EQ(QuoteAlways("flash.hex"), "'flash.hex'");
}

TEST(ComposeBatchScript, WritesEightLinesEndingInThePause)
{
    // The job number is the largest 32-bit unsigned value. Treated as signed it would appear as -1
    // in the notice.
    const std::string script =
        ComposeBatchScript("avrdude -p X -c Y -P Z  -e", "/opt/k v/korvel", 4294967295u);
    // Two lines depend on details. The trap runs a command and does not ignore the signal:
    // children inherit an ignored signal, while a caught one goes back to its default in them, so
    // avrdude can still be interrupted. The notice follows avrdude directly, because any command
    // in between would replace the status in $?.
    EXPECT_EQ(script,
              "#!/bin/sh\n"
              "trap echo INT # colours: black text on white, the window's own\n"
              "printf '\\033]0;%s\\007' 'Korvel Command Window'\n"
              "echo\n"
              "echo ' trying to connect to device...'\n"
              "avrdude -p X -c Y -P Z  -e\n"
              "'/opt/k v/korvel' -done 4294967295 $?\n"
              "printf 'Press any key to continue . . . '; stty -icanon -echo min 1 time 0 "
              "2>/dev/null; dd bs=1 count=1 >/dev/null 2>&1; stty icanon echo 2>/dev/null; echo");
    // The last of the eight lines has no line end.
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 7);
}

// Runs a composed script under /bin/sh with a stub avrdude first on the search
// path; the stub records the arguments it was given, one per line.
class ScriptRun : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvel-script-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directory(m_dir / "bin");
        // "$@" in quotes keeps each argument whole, and an empty one becomes an empty line. $0 is
        // the path the shell found the stub under, so the record lands beside the stub.
        std::ofstream(m_dir / "bin" / "avrdude")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        fs::permissions(m_dir / "bin" / "avrdude", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Returns the arguments the stub recorded. They are split at line ends, so an argument that
    // itself holds a line end would come back as two.
    std::vector<std::string> Run(const std::string& script)
    {
        std::ofstream(m_dir / "tmp.sh") << script;
        // The stub's folder goes before the rest of PATH, so that a real avrdude is not started.
        // Input from /dev/null gives the pause an end of file at once; otherwise it would wait for
        // a key.
        const std::string command = "cd '" + m_dir.string() + "' && PATH='" +
                                    (m_dir / "bin").string() + "':\"$PATH\" /bin/sh tmp.sh " +
                                    "</dev/null >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        std::ifstream args(m_dir / "bin" / "avrdude.args");
        std::vector<std::string> received;
        for (std::string line; std::getline(args, line);) {
            received.push_back(line);
        }
        return received;
    }

    fs::path m_dir;
};

TEST_F(ScriptRun, HostileValuesReachAvrdudeAsSingleInertArguments)
{
    const std::string file = "my file $HOME `touch tick` 'q'.hex";
    // The three values are quoted by ComposeCommandLine. The file is part of the arguments, so the
    // test quotes it itself. The shell joins the quoted name with the text around it into one
    // word.
    const std::string line =
        ComposeCommandLine("$(touch dollar)", "`touch backquote`", "x; touch semicolon", false,
                           "-U flash:w:" + QuoteAlways(file) + ":i");
    // /bin/true stands in the place of the program to be notified; it ignores the arguments and
    // succeeds.
    const auto received = Run(ComposeBatchScript(line, "/bin/true", 1));
    const std::vector<std::string> expected{
        "-p", "$(touch dollar)",       "-c", "`touch backquote`", "-P", "x; touch semicolon", "-V",
        "-U", "flash:w:" + file + ":i"};
    EXPECT_EQ(received, expected);
    // The script runs inside m_dir, so each embedded touch would leave its file there if the shell
    // had carried it out.
    for (const char* trap : {"dollar", "backquote", "semicolon", "tick"}) {
        EXPECT_FALSE(fs::exists(m_dir / trap)) << trap;
    }
}

TEST_F(ScriptRun, EmptyValuesStayInTheirPlacesAndAnEmptyPortIsLeftOut)
{
    const auto received =
        Run(ComposeBatchScript(ComposeCommandLine("", "", "", true, "-e"), "/bin/true", 1));
    // The empty part and programmer still arrive as arguments. If they vanished, avrdude would
    // take "-c" for the part.
    EXPECT_EQ(received, (std::vector<std::string>{"-p", "", "-c", "", "-e"}));
}

// The notice names the job and how avrdude ended, whatever that was.
TEST_F(ScriptRun, TheNoticeCarriesTheJobAndAvrdudesExitStatus)
{
    std::ofstream(m_dir / "bin" / "relaunch") << "#!/bin/sh\necho \"$@\" > \"$0.args\"\n";
    fs::permissions(m_dir / "bin" / "relaunch", fs::perms::owner_all);
    // The stub in the third row kills itself with SIGTERM, signal 15, which the shell reports as
    // 128 + 15 = 143.
    for (const auto& [exit, job, expected] :
         {std::tuple{"exit 0", 1u, "-done 1 0"}, std::tuple{"exit 1", 12u, "-done 12 1"},
          std::tuple{"kill -TERM $$", 3u, "-done 3 143"}}) {
        // Writing over the file keeps its permissions, so the stub from SetUp stays executable.
        std::ofstream(m_dir / "bin" / "avrdude") << "#!/bin/sh\n" << exit << "\n";
        Run(ComposeBatchScript("avrdude -e", (m_dir / "bin" / "relaunch").string(), job));
        std::ifstream args(m_dir / "bin" / "relaunch.args");
        std::string line;
        std::getline(args, line);
        EXPECT_EQ(line, expected) << exit;
    }
}

// Ctrl+C in the command window sends SIGINT to the script's whole process
// group. It must end avrdude only: the notice and the pause still run.
TEST_F(ScriptRun, InterruptEndsAvrdudeButNotTheScript)
{
    // The first mark tells the test that the stub is running. The second is made only if the stub
    // lives through its sleep.
    std::ofstream(m_dir / "bin" / "avrdude") << "#!/bin/sh\ntouch \"$0.started\"\nsleep 30\n"
                                                "touch \"$0.survived\"\n";
    // Puts the arguments into the file's name, so the test below can look for the whole notice
    // with one exists().
    std::ofstream(m_dir / "bin" / "relaunch") << "#!/bin/sh\ntouch \"$0.$1.$2.$3\"\n";
    fs::permissions(m_dir / "bin" / "relaunch", fs::perms::owner_all);
    std::ofstream(m_dir / "tmp.sh")
        << ComposeBatchScript(ComposeCommandLine("m328p", "arduino", "usb", true, "-e"),
                              (m_dir / "bin" / "relaunch").string(), 9);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process group of its own and ordinary signals, as the command
        // window's terminal gives.
        ::setpgid(0, 0);
        ::signal(SIGINT, SIG_DFL);
        // Sets the whole search path and does not extend the inherited one: the stub comes first,
        // then the system folders that hold touch, sleep, stty and dd.
        const std::string path = "PATH=" + (m_dir / "bin").string() + ":/usr/bin:/bin";
        ::putenv(const_cast<char*>(path.c_str()));
        ::freopen("/dev/null", "r", stdin);
        ::freopen("/dev/null", "w", stdout);
        ::execl("/bin/sh", "sh", (m_dir / "tmp.sh").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits up to 500 times 10 ms, about 5 seconds. Once the mark is there, the child has its own
    // process group and the script has set its trap, so the signal reaches the right processes at
    // the right moment.
    for (int i = 0; i < 500 && !fs::exists(m_dir / "bin" / "avrdude.started"); ++i) {
        ::usleep(10'000);
    }
    ASSERT_TRUE(fs::exists(m_dir / "bin" / "avrdude.started"));
    ::kill(-child, SIGINT);
    int status = 0;
    // Blocks until the script has ended, after its notice and pause, so the files checked below no
    // longer change.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_TRUE(WIFEXITED(status)) << "the script died with avrdude";
    EXPECT_FALSE(fs::exists(m_dir / "bin" / "avrdude.survived"));
    // avrdude's end by SIGINT: status 128 + 2.
    EXPECT_TRUE(fs::exists(m_dir / "bin" / "relaunch.-done.9.130")) << "no notice after Ctrl+C";
}

TEST(AvrdudeVersion, ReadFromItsOwnOutput)
{
    // Only the first two numbers count. A "v" before them and a date after them are passed over,
    // so "v8.1-20250617" gives 8 and 1. Text without a version gives an empty result.
    const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] = {
        {"avrdude version 7.1, URL: <https://github.com/avrdudes/avrdude>", {{7, 1}}},
        {"Usage: avrdude [options]\n...\navrdude version 6.3-20171130, URL: ...", {{6, 3}}},
        {"avrdude version v8.1-20250617 (2a5b8e3)", {{8, 1}}},
        {"avrdude: version 5.11, compiled", {{5, 11}}},
        {"no version here", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto version = ParseAvrdudeVersion(text);
        // Stops the test on a disagreement, because the comparisons below read both optionals.
        ASSERT_EQ(version.has_value(), expected.has_value()) << text;
        if (version) {
            EXPECT_EQ(version->major, expected->first) << text;
            EXPECT_EQ(version->minor, expected->second) << text;
        }
    }
    EXPECT_TRUE(TakesSafemodeSwitch(AvrdudeVersion{6, 3}));
    EXPECT_FALSE(TakesSafemodeSwitch(AvrdudeVersion{7, 0}));
    // An unknown version is treated like a newer one: the switch is not used.
    EXPECT_FALSE(TakesSafemodeSwitch(std::nullopt));
}

} // namespace
