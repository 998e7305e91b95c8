/*
 * Checks the text form of presets in both directions: FormatPresetFile turns presets into text,
 * and ReadPresetFile turns text into presets or an error. The first test feeds the writer's output
 * straight to the reader, and the others pin the exact text written, the freer layouts accepted
 * from a hand-written file, and the message and line number for a rejected one. Everything passes
 * through strings in memory, so no test here needs a folder or leaves a file behind.
 */
#include "settings/built_in_presets.h"
#include "settings/preset_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

Preset Named(std::string name)
{
    // Every field but the name stays unset, which lets a test tell a missing value from an empty
    // one.
    Preset preset;
    preset.name = std::move(name);
    return preset;
}

// Every field set, each to an awkward text of its own.
Preset Full(std::string name)
{
    Preset preset = Named(std::move(name));
    preset.part = "ATmega328P";
    preset.programmer = "arduino";
    preset.port = "/dev/serial/by-id/usb-1a86_USB2.0-Serial-if00-port0";
    preset.baudRate = "";
    // The blanks at both ends belong to the value and must not be trimmed on reading.
    preset.bitClock = " 1.5 ";
    preset.extraOptions = "-C \"$HOME/my avrdude.conf\" -x 'a=b' ; # not a comment";
    preset.fileFormat = "Intel Hex";
    preset.verify = false;
    preset.flashFile = "/home/u/fw/blink\\build\\\"v2\".hex";
    preset.eepromFile = "/tmp/line\nbreak\rand\ttab.eep";
    return preset;
}

TEST(PresetFile, EveryNameAndValueReadsBackAsItWas)
{
    // Texts with a NUL inside carry the s suffix, which keeps their full length; a plain literal
    // would be cut at the first NUL on its way into std::string.
    const struct
    {
        const char* what;
        std::vector<Preset> presets;
    } cases[] = {
        {"none", {}},
        {"a name alone", {Named("Bench")}},
        {"every field", {Full("Bench")}},
        {"blanks at the ends", {Named("  two blanks  "), Named("\ttab\t")}},
        {"quotes, backslashes, = and comment signs",
         {Named("\"quoted\""), Named("back\\slash\\"), Named("a = b"), Named("# not a comment"),
          Named("; nor this"), Named("[preset]"), Named("\\x41")}},
        {"line ends inside", {Named("two\nlines"), Named("cr\r\nlf"), Named("\r")}},
        {"control bytes, NUL and DEL",
         {Named("nul\0inside"s), Named("\x01\x1f\x7f"), Named("\0"s)}},
        {"bytes above 0x7f as they are", {Named("Ünïcødé ✓"), Named("\xff\xfe\x80")}},
        {"empty texts differ from missing ones", {[] {
             // Port and extra options are set but empty, while the part and others stay unset. If
             // the writer left out empty texts, these two would read back as unset and the
             // comparison would fail.
             Preset preset = Named("empty");
             preset.port = "";
             preset.extraOptions = "";
             preset.verify = true;
             return preset;
         }()}},
        {"order kept", {Full("zeta"), Named("alpha"), Full("Mid")}},
    };
    for (const auto& [what, presets] : cases) {
        const std::string file = FormatPresetFile(presets);
        const PresetFileReading reading = ReadPresetFile(file);
        EXPECT_EQ(reading.error, "") << what;
        EXPECT_EQ(reading.presets, presets) << what << "\n" << file;
        // Each value stays on its line: one line per field, the section
        // line and the blank line before it.
        EXPECT_EQ(file.find('\r'), std::string::npos) << what;
        // Searching for a char goes through the whole length of the string, so a raw NUL in the
        // middle is found.
        EXPECT_EQ(file.find('\0'), std::string::npos) << what;
    }
}

TEST(PresetFile, WritesAHeaderAndQuotedValuesAndNeverTheBuiltInMark)
{
    Preset uno = BuiltInPresets().front();
    ASSERT_TRUE(uno.builtIn);
    // Verify is set on this copy so that the written text has a verify line to compare.
    uno.verify = true;
    const std::string file = FormatPresetFile({uno});
    EXPECT_TRUE(file.starts_with("# ")) << file;
    // The line ends at both sides of the expected text make it match whole lines only, and as one
    // piece it also pins the order of the fields with nothing between them.
    EXPECT_NE(file.find("\n[preset]\nname = \"Arduino Uno\"\npart = \"ATmega328P\"\n"
                        "programmer = \"arduino\"\nbaud_rate = \"115200\"\nverify = yes\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("port"), std::string::npos) << "a field without a value is left out";
    // Without its first letter the word is found whether it is written "built" or "Built".
    EXPECT_EQ(file.find("uilt"), std::string::npos) << file;
    // Saved under its name, a built-in is the user's from then on.
    const PresetFileReading reading = ReadPresetFile(file);
    ASSERT_EQ(reading.presets.size(), 1u);
    EXPECT_FALSE(reading.presets[0].builtIn);
    // Control bytes are written as \x and two upper-case hex digits, while a quote and a backslash
    // only get a backslash in front. The byte 0x7f thus becomes \x7F.
    EXPECT_NE(FormatPresetFile({Named("t\x02\x7f\"\\")}).find("\nname = \"t\\x02\\x7F\\\"\\\\\"\n"),
              std::string::npos);
}

TEST(PresetFile, ReadsAFileWrittenByHand)
{
    // Gathers what the writer never produces but the reader accepts: a byte order mark, CRLF line
    // ends, blanks around section names, keys and values, unknown keys even with unquoted values,
    // a whole unknown section, and a last line without a line end. The second preset also names
    // its programmer before its name.
    const std::string file = "\xEF\xBB\xBF# My presets\r\n"
                             "; another comment\r\n"
                             "\r\n"
                             "   [ preset ]   \r\n"
                             "name=\"Bench Uno\"\r\n"
                             "  part\t=   \"ATmega328P\"  \r\n"
                             "\t# a comment inside\r\n"
                             "verify=no\r\n"
                             "colour = \"green\"\r\n"
                             "future_key = not quoted at all\r\n"
                             "\r\n"
                             "[window]\r\n"
                             "size = 3\r\n"
                             "[preset]\r\n"
                             "programmer = \"usbasp\"\r\n"
                             "name = \"ISP \\x41\\x7e\\n\"\r\n"
                             "verify = \"yes\"\r\n"
                             "bit_clock = \"10\"";
    const PresetFileReading reading = ReadPresetFile(file);
    ASSERT_EQ(reading.error, "");
    Preset bench = Named("Bench Uno");
    bench.part = "ATmega328P";
    bench.verify = false;
    // The escapes \x41, \x7e and \n in the file stand for "A", "~" and a line end; lower-case hex
    // digits are read too.
    Preset isp = Named("ISP A~\n");
    isp.programmer = "usbasp";
    // The file has this one as "yes" in quotes and the first preset's no without them; both forms
    // count.
    isp.verify = true;
    isp.bitClock = "10";
    EXPECT_EQ(reading.presets, (std::vector<Preset>{bench, isp}));
    // An empty text is a valid file without presets, not an error.
    EXPECT_EQ(ReadPresetFile("").error, "");
    EXPECT_EQ(ReadPresetFile("\n# nothing\r\n\n").presets.size(), 0u);
}

TEST(PresetFile, SaysWhatIsWrongAndOnWhichLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"name = \"x\"\n", "line 1: \"name\" stands before any [preset] line"},
        {"# c\n\nport = \"x\"\n[preset]\nname = \"x\"\n",
         "line 3: \"port\" stands before any [preset] line"},
        {"[preset]\npart = \"m\"\n", "line 1: the preset has no name"},
        {"[preset]\nname = \"a\"\n\n[preset]\nport = \"p\"\n[preset]\nname = \"b\"\n",
         "line 4: the preset has no name"},
        {"[preset]\nname = \"\"\n", "line 2: the name is empty"},
        {"[preset]\nname = \"a\"\n[preset]\nname = \"b\"\n[preset]\nname = \"a\"\n",
         "line 6: another preset has the same name"},
        {"[preset]\r\nname = \"a\"\r\nname = \"b\"\r\n",
         "line 3: \"name\" is given twice in one preset"},
        {"[preset]\nname = \"a\"\njust words\n",
         "line 3: this line is neither \"key = value\" nor a [section]"},
        {"[preset]\n = \"a\"\n", "line 2: the line has no key before '='"},
        {"[preset\nname = \"a\"\n", "line 1: the section name has no closing ']'"},
        {"[preset]\nname = \"a\nb\"\n", "line 2: the value has no closing quote"},
        {"[preset]\nname = \"a\\\"\n", "line 2: the value has no closing quote"},
        {"[preset]\nname = a\n", "line 2: the value does not start with a double quote"},
        {"[preset]\nname = \"a\"\npart = \"m\" x\n",
         "line 3: there is more after the value's closing quote"},
        {"[preset]\nname = \"a\" # note\n",
         "line 2: there is more after the value's closing quote"},
        {"[preset]\nname = \"a\\q\"\n", "line 2: the value holds a bad escape after '\\'"},
        {"[preset]\nname = \"a\\x4\"\n", "line 2: the value holds a bad escape after '\\'"},
        {"[preset]\nname = \"a\\xg0\"\n", "line 2: the value holds a bad escape after '\\'"},
        {"[preset]\nname = \"a\\", "line 2: the value holds a bad escape after '\\'"},
        {"[preset]\nname = \"a\"\nverify = 1\n", "line 3: verify is neither yes nor no"},
        {"[preset]\nname = \"a\"\nverify = \"Yes\"\n", "line 3: verify is neither yes nor no"},
    };
    for (const auto& [text, error] : cases) {
        const PresetFileReading reading = ReadPresetFile(text);
        EXPECT_EQ(reading.error, error) << text;
        EXPECT_TRUE(reading.presets.empty()) << text;
    }
}

} // namespace
