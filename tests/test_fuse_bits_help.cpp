/*
 * Checks the help text for a fuse byte and the list of its risky bits, using small hand-made
 * layouts so that no installed headers are needed. DescribeFuseBits takes the bits as typed text,
 * while RiskyFuseBits takes raw bytes. The layouts differ in bit positions, spelling and factory
 * default, which shows that the results follow the layout passed in and not fixed positions.
 */
#include "operations/fuse_bits_help.h"

#include <gtest/gtest.h>

namespace {

// A high fuse byte laid out as on the ATmega328P, with a few bits left
// unnamed and one without a comment.
const FuseByte kHigh{"High Fuse Byte",
                     "hfuse",
                     {{7, "RSTDISBL", "External reset disable"},
                      {6, "DWEN", "debugWIRE Enable"},
                      {5, "SPIEN", "Enable Serial programming"},
                      {0, "BOOTRST", ""}},
                     0xD9};

// The same risky bits elsewhere, as on the ATtiny13, and no default.
const FuseByte kLowReset{"High Fuse Byte", "hfuse", {{0, "RSTDISBL", ""}, {3, "DWEN", ""}}, {}};

// The AT90USB162's spelling of reset disable.
const FuseByte kUsbHigh{"High Fuse Byte", "hfuse", {{6, "RSTDSBL", ""}, {5, "SPIEN", ""}}, 0xD9};

const FuseByte kHarmless{"Low Fuse Byte", "lfuse", {{7, "CKDIV8", "Divide clock by 8"}}, 0x62};

TEST(DescribeFuseBits, NamesEveryBitFromMsbWithItsStateAndTheDefault)
{
    // The leftmost digit is bit 7 and 0 means programmed, so 01011001 programs bits 7, 5, 2 and 1.
    // A bit without a comment shows its name alone, and the default 0xD9 is printed as 11011001.
    EXPECT_EQ(DescribeFuseBits(kHigh, "01011001"), "High Fuse Byte (0 = programmed)\n"
                                                   "7 RSTDISBL External reset disable: programmed\n"
                                                   "6 DWEN debugWIRE Enable: unprogrammed\n"
                                                   "5 SPIEN Enable Serial programming: programmed\n"
                                                   "4 (unused): unprogrammed\n"
                                                   "3 (unused): unprogrammed\n"
                                                   "2 (unused): programmed\n"
                                                   "1 (unused): programmed\n"
                                                   "0 BOOTRST: unprogrammed\n"
                                                   "Factory default: 11011001");
    // This layout lists bit 0 before bit 3, yet the text still runs from 7 down to 0. Without a
    // factory default the last line is left out, and no newline ends the text.
    EXPECT_EQ(DescribeFuseBits(kLowReset, "11111110"), "High Fuse Byte (0 = programmed)\n"
                                                       "7 (unused): unprogrammed\n"
                                                       "6 (unused): unprogrammed\n"
                                                       "5 (unused): unprogrammed\n"
                                                       "4 (unused): unprogrammed\n"
                                                       "3 DWEN: unprogrammed\n"
                                                       "2 (unused): unprogrammed\n"
                                                       "1 (unused): unprogrammed\n"
                                                       "0 RSTDISBL: programmed");
}

TEST(DescribeFuseBits, StatesOnlyFromOneByteOfBinaryDigits)
{
    // Blanks around the digits are ignored, but a blank, tab or letter among them, or a count
    // other than eight, makes the state unknown. Two well-formed bytes are unknown too, since the
    // help describes a single byte.
    const std::pair<const char*, const char*> cases[] = {
        {"01111111", "programmed"},       {"  01111111 ", "programmed"},
        {"11111111", "unprogrammed"},     {"", "unknown"},
        {"0111111", "unknown"},   // seven digits
        {"011111111", "unknown"}, // nine
        {"01111111 11111111", "unknown"}, {"0111x111", "unknown"},
        {"0111\t111", "unknown"},
    };
    for (const auto& [text, state] : cases) {
        const std::string help = DescribeFuseBits(kHigh, text);
        // The colon before the state and the newline after it matter: "programmed" is also the
        // tail of "unprogrammed", so a looser search would accept the wrong state.
        EXPECT_NE(help.find(std::string("\n7 RSTDISBL External reset disable: ") + state + "\n"),
                  std::string::npos)
            << '"' << text << "\"\n"
            << help;
    }
}

std::string Names(const std::vector<RiskyFuseBit>& risky)
{
    std::string text;
    for (const RiskyFuseBit& entry : risky) {
        // Each entry ends in a blank and keeps the order of the list, so the expected strings
        // below also fix the order and the number of the entries.
        text += (entry.programmed ? "+" : "-") + entry.bit->name + " ";
    }
    return text;
}

TEST(RiskyFuseBits, ProgrammedResetOrDebugWireOrUnprogrammedSerialProgramming)
{
    struct Case
    {
        const FuseByte* byte;
        std::string bytes;
        const char* risky; // "+" programmed, "-" unprogrammed
    };
    // Zero bytes are built with std::string(1, '\0') because the literal "\0" would convert to an
    // empty string, the "nothing written" case. As a worked row, 0x39 is 00111001: bits 7 and 6
    // are 0 and bit 5 is 1, hence "+RSTDISBL +DWEN -SPIEN ". With several bytes a bit is listed
    // once, even when two of them program it.
    const Case cases[] = {
        {&kHigh, "\xD9", ""}, // the factory default
        {&kHigh, "\x59", "+RSTDISBL "},
        {&kHigh, "\x99", "+DWEN "},
        {&kHigh, "\xF9", "-SPIEN "},
        {&kHigh, "\x39", "+RSTDISBL +DWEN -SPIEN "},
        {&kHigh, std::string(1, '\0'), "+RSTDISBL +DWEN "},
        {&kHigh, "", ""},                       // nothing written
        {&kHigh, "\xD9\x59\x59", "+RSTDISBL "}, // any byte of several
        {&kLowReset, "\xFE", "+RSTDISBL "},     // wherever the header has it
        {&kLowReset, "\x7F", ""},               // bit 7 means nothing there
        {&kHarmless, std::string(1, '\0'), ""}, // no risky bit in the byte
        {&kUsbHigh, "\x9F", "+RSTDSBL "},       // the other spelling
    };
    for (const Case& c : cases) {
        // The mask undoes sign extension, so 0xD9 prints as 217 and cannot be mistaken for the -1
        // that stands for no bytes.
        EXPECT_EQ(Names(RiskyFuseBits(*c.byte, c.bytes)), c.risky)
            << c.byte->memory << " " << static_cast<int>(c.bytes.empty() ? -1 : c.bytes[0] & 0xFF);
    }
}

} // namespace
