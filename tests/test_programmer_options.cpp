/*
 * Pins down how the baud rate, bit clock and extra options typed as text become avrdude arguments.
 * ComposeProgrammerOptions returns either an argument string or an error; blank input gives
 * neither. ComposeCommandLine then receives that string ready quoted and sets it between the port
 * and the remaining switches, so quoting has to be settled in the first step.
 */
#include "jobs/job_script.h"
#include "jobs/programmer_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeProgrammerOptions, GivesEachFieldItsArgumentsOnlyWhenGiven)
{
    struct Case
    {
        const char* baud;
        const char* bitClock;
        const char* extra;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"  ", " ", " \t ", ""},
        {"57600", "", "", "-b 57600"},
        {" 115200 ", "", "", "-b 115200"},
        {"", "10", "", "-B 10"},
        {"", "1.5", "", "-B 1.5"},
        {"", "1 MHz", "", "-B '1 MHz'"},
        {"19200", "4", "-x pagesize=64", "-b 19200 -B 4 -x pagesize=64"},
        // Each word is one argument, quoted again for the script as needed.
        {"", "", "-x 'a b' -v", "-x 'a b' -v"},
        {"", "", "-C \"my conf.conf\" -v\\ w", "-C 'my conf.conf' '-v w'"},
        {"", "", "'$HOME' \"a;b\"", "'$HOME' 'a;b'"},
        {"", "", "''", "''"},
    };
    for (const Case& c : cases) {
        const ProgrammerOptions options = ComposeProgrammerOptions(c.baud, c.bitClock, c.extra);
        EXPECT_EQ(options.error, "") << c.baud << '|' << c.bitClock << '|' << c.extra;
        EXPECT_EQ(options.arguments, c.expected) << c.baud << '|' << c.bitClock << '|' << c.extra;
    }
}

TEST(ComposeProgrammerOptions, RefusesABadBaudRateOrExtraOptionsThatDoNotSplit)
{
    struct Case
    {
        const char* baud;
        const char* extra;
        const char* errorSays;
    };
    // The digits of "000" are valid but the rate is zero, and "96OO" ends in two letters O.
    // Unquoted shell characters such as $, ; and * are refused, while the accepted '$HOME' above
    // is plain text.
    const Case cases[] = {
        {"0", "", "baud rate"},
        {"000", "", "baud rate"},
        {"-9600", "", "baud rate"},
        {"96OO", "", "baud rate"},
        {"9600.5", "", "baud rate"},
        {"0x2580", "", "baud rate"},
        {"", "-x 'open", "extra options"},
        {"", "-x \"open", "extra options"},
        {"", "-x open\\", "extra options"},
        {"", "-C $HOME/a.conf", "extra options"},
        {"", "-v; rm x", "extra options"},
        {"", "-v > log", "extra options"},
        {"", "-C *.conf", "extra options"},
        {"9600", "-v `id`", "extra options"},
    };
    for (const Case& c : cases) {
        const ProgrammerOptions options = ComposeProgrammerOptions(c.baud, "", c.extra);
        EXPECT_NE(options.error.find(c.errorSays), std::string::npos)
            << c.baud << '|' << c.extra << ": " << options.error;
        // A valid field must not slip through beside a bad one: 9600 with `id` yields no -b
        // either.
        EXPECT_EQ(options.arguments, "") << c.baud << '|' << c.extra;
    }
}

TEST(ComposeProgrammerOptions, StandAfterThePortInTheCommandLine)
{
    const ProgrammerOptions options = ComposeProgrammerOptions("57600", "", "-x 'a b'");
    EXPECT_EQ(
        ComposeCommandLine("ATmega328P", "arduino", "/dev/ttyUSB0", true, "-e", options.arguments),
        "avrdude -p ATmega328P -c arduino -P /dev/ttyUSB0 -b 57600 -x 'a b'  -e");
    // With false as the fourth argument -V appears; with true its place stays empty, hence the two
    // blanks before -e above.
    EXPECT_EQ(ComposeCommandLine("ATmega328P", "usbasp", "", false, "-e", "-B 10"),
              "avrdude -p ATmega328P -c usbasp -B 10 -V -e");
    EXPECT_EQ(ComposeCommandLine("ATmega328P", "usbasp", "", false, "-e", ""),
              "avrdude -p ATmega328P -c usbasp -V -e");
}

} // namespace
