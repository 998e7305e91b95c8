/*
 * Fixes the text format of the settings file and how it is read back. FormatSettings writes five
 * "Key = value;" lines and FormatOptionSettings supplies the programmer options appended after
 * them. ReadSetting cuts a value at its first semicolon, whereas ReadFreeSetting keeps semicolons
 * inside the text; LeadingInteger turns the Verify value into a number. A key that is not found
 * reads as an empty value, which lets files without the later keys still load.
 */
#include "catalogue/text_helpers.h"
#include "settings/settings_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatSettings, WritesFiveLinesInOrder)
{
    EXPECT_EQ(FormatSettings("ATmega328P", "arduino", "/dev/ttyUSB0", "Intel Hex", 1),
              "Device = ATmega328P;\r\nProgrammer = arduino;\r\nPort = /dev/ttyUSB0;\r\n"
              "FileFormat = Intel Hex;\r\nVerify = 1;\r\n");
    EXPECT_EQ(FormatSettings("", "", "", "", 0),
              "Device = ;\r\nProgrammer = ;\r\nPort = ;\r\nFileFormat = ;\r\nVerify = 0;\r\n");
}

TEST(ReadSetting, FindsTheValueAfterTheKey)
{
    struct Case
    {
        const char* name;
        std::string_view text;
        std::string_view key;
        std::string_view expected;
    };
    // A value runs to the first semicolon or, without one, to the line feed, which is why the
    // carriage return stays in "/dev/ttyACM0\r". The key is searched as plain text, so "XDevice =
    // A;" answers for Device before the real line does.
    const Case cases[] = {
        {"plain", "Device = ATtiny85;\r\n", kDeviceKey, "ATtiny85"},
        {"line feeds only", "Port = /dev/ttyS0;\nVerify = 1;\n", kVerifyKey, "1"},
        {"missing key", "Port = x;\r\n", kDeviceKey, ""},
        {"no blank before =", "Device= ATtiny85;\r\n", kDeviceKey, ""},
        {"keys are case-sensitive", "device = ATtiny85;\r\n", kDeviceKey, ""},
        {"missing =", "Device ATtiny85;\r\nPort = x;\r\n", kDeviceKey, ""},
        {"no ; keeps the carriage return", "Port = /dev/ttyACM0\r\n", kPortKey, "/dev/ttyACM0\r"},
        {"blanks trimmed, tabs kept", "Port =  \t/dev/x \t ;\r\n", kPortKey, "\t/dev/x \t"},
        {"value cut at its first ;", "Port = a;b;\r\n", kPortKey, "a"},
        {"first occurrence counts, inside a longer word", "XDevice = A;\nDevice = B;\n", kDeviceKey,
         "A"},
        {"any order", "Verify = 0;\r\nDevice = D;\r\n", kDeviceKey, "D"},
        {"= on the next line does not count", "Device \n= x;\n", kDeviceKey, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSetting(c.text, c.key), c.expected) << c.name;
    }
}

TEST(Settings, RoundTripLosesOnlyOuterBlanksAndWhatFollowsASemicolon)
{
    // Values are written unescaped, so "usb;asp" comes back as "usb", while the blank inside
    // "/dev/tty USB0" survives.
    const std::string text =
        FormatSettings(" ATtiny85 ", "usb;asp", "/dev/tty USB0", "Raw Binary", 0);
    EXPECT_EQ(ReadSetting(text, kDeviceKey), "ATtiny85");
    EXPECT_EQ(ReadSetting(text, kProgrammerKey), "usb");
    EXPECT_EQ(ReadSetting(text, kPortKey), "/dev/tty USB0");
    EXPECT_EQ(ReadSetting(text, kFileFormatKey), "Raw Binary");
    EXPECT_EQ(LeadingInteger(ReadSetting(text, kVerifyKey)), 0);
}

TEST(Settings, ProgrammerOptionsRoundTripAndAreEmptyInAnOlderFile)
{
    const std::string older =
        FormatSettings("ATmega328P", "arduino", "/dev/ttyUSB0", "Intel Hex", 1);
    // The options must follow the older lines: the free text contains "Port = x;", and since the
    // first occurrence counts, the real Port line has to come earlier.
    const std::string text =
        older + FormatOptionSettings(" 57600 ", "1.5", "-x 'a;b' -C \"Port = x;\" ; -v");
    EXPECT_EQ(ReadSetting(text, kBaudRateKey), "57600");
    EXPECT_EQ(ReadSetting(text, kBitClockKey), "1.5");
    // A free text keeps its own semicolons.
    EXPECT_EQ(ReadFreeSetting(text, kExtraOptionsKey), "-x 'a;b' -C \"Port = x;\" ; -v");
    // The older keys still read as they did, whatever the free text holds.
    EXPECT_EQ(ReadSetting(text, kPortKey), "/dev/ttyUSB0");
    EXPECT_EQ(LeadingInteger(ReadSetting(text, kVerifyKey)), 1);
    for (std::string_view key : {kBaudRateKey, kBitClockKey}) {
        EXPECT_EQ(ReadSetting(older, key), "") << key;
    }
    EXPECT_EQ(ReadFreeSetting(older, kExtraOptionsKey), "");
    EXPECT_EQ(ReadFreeSetting("ExtraOptions -v;\r\n", kExtraOptionsKey), "");
    EXPECT_EQ(ReadFreeSetting("ExtraOptions = -v -v\r\n", kExtraOptionsKey), "-v -v");
}

TEST(LeadingInteger, FollowsAtoi)
{
    // Numbers outside the int range stop at its limits. The lowest int is written as -2147483647 -
    // 1 because 2147483648 does not fit an int literal.
    const std::pair<const char*, int> cases[] = {
        {"1", 1},
        {"0", 0},
        {"", 0},
        {"x", 0},
        {" 12abc", 12},
        {"-3", -3},
        {"+4", 4},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LeadingInteger(text), expected) << '"' << text << '"';
    }
}

} // namespace
