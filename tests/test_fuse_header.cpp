/*
 * Checks how ReadFuseHeader turns the text of an AVR device header into fuse bytes with named
 * bits, defaults and comments. Real headers are loaded from the avr-libc folder by ReadAvrHeader,
 * while crafted ones are literals in a table. Most tests flatten the result with the two Summary
 * functions, so that one string comparison covers bit positions, missing bits and the default
 * together. Titles and bit comments are not part of a summary and have tests of their own.
 */
#include "catalogue/fuse_header.h"
#include "catalogue/fuse_header_lookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Gives an empty string when the file can't be opened, since nothing is then copied from the
// stream. A caller that needs the header has to test for that itself, or the failure shows up
// later as missing bytes.
std::string ReadAvrHeader(const std::string& name)
{
    // The folder is joined without a separator, so kAvrLibcIncludeDir has to end in a slash.
    // Binary mode keeps "\r\n" line ends as they are in the file, which one of the real headers is
    // there to exercise.
    std::ifstream file(std::string(kAvrLibcIncludeDir) + "avr/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Pads to two digits, so a default of 0 is written "00", as the fuse2 row of kCrafted expects.
std::string Hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02X", value);
    return text;
}

// A byte in one line: its memory, the names of bits 7 to 0 ("-" where a bit
// has none) and its default ("=?" when unknown).
std::string Summary(const FuseByte& byte)
{
    std::string text = byte.memory + ":";
    // Runs from bit 7 down, so the names stand in the order in which the byte's binary digits are
    // written.
    for (int position = 7; position >= 0; --position) {
        const FuseBit* bit = byte.BitAt(position);
        text += " " + (bit != nullptr ? bit->name : std::string("-"));
    }
    // Tests whether a default is present, not whether it is nonzero: a default of 0x00 gives "=00"
    // and only an absent one gives "=?".
    return text + " =" + (byte.factoryDefault ? Hex(*byte.factoryDefault) : std::string("?"));
}

// The whole header: its FUSE_MEMORY_SIZE, then each byte's summary.
std::string Summary(const FuseHeader& header)
{
    // The size comes out as 0 when the text has no FUSE_MEMORY_SIZE, even if byte sections were
    // found.
    std::string text = "size " + std::to_string(header.memorySize);
    for (const FuseByte& byte : header.bytes) {
        text += " | " + Summary(byte);
    }
    return text;
}

// One fuse byte of one installed header. A header with several bytes takes several rows, each read
// and checked on its own.
struct RealHeader
{
    const char* file;
    const char* memory;
    // Must match Summary(const FuseByte&) to the character. A 0 bit means programmed: hfuse =D9 of
    // iom328p.h is 1101 1001, so bits 5, 2 and 1 (SPIEN, BOOTSZ1, BOOTSZ0) are programmed by
    // default.
    const char* summary;
};

// Defaults as the parts' datasheets give them.
constexpr RealHeader kRealHeaders[] = {
    {"iom328p.h", "lfuse", "lfuse: CKDIV8 CKOUT SUT1 SUT0 CKSEL3 CKSEL2 CKSEL1 CKSEL0 =62"},
    {"iom328p.h", "hfuse", "hfuse: RSTDISBL DWEN SPIEN WDTON EESAVE BOOTSZ1 BOOTSZ0 BOOTRST =D9"},
    {"iom328p.h", "efuse", "efuse: - - - - - BODLEVEL2 BODLEVEL1 BODLEVEL0 =FF"},
    {"iotn85.h", "lfuse", "lfuse: CKDIV8 CKOUT SUT1 SUT0 CKSEL3 CKSEL2 CKSEL1 CKSEL0 =62"},
    {"iotn85.h", "hfuse",
     "hfuse: RSTDISBL DWEN SPIEN WDTON EESAVE BODLEVEL2 BODLEVEL1 BODLEVEL0 =DF"},
    {"iotn85.h", "efuse", "efuse: - - - - - - - SELFPRGEN =FF"},
    {"iom8.h", "lfuse", "lfuse: BODLEVEL BODEN SUT1 SUT0 CKSEL3 CKSEL2 CKSEL1 CKSEL0 =E1"},
    {"iom8.h", "hfuse", "hfuse: RSTDISBL WDTON SPIEN CKOPT EESAVE BOOTSZ1 BOOTSZ0 BOOTRST =D9"},
    // One fuse byte under a section that calls it the low byte.
    {"iotn12.h", "fuse", "fuse: BODLEVEL BODEN SPIEN RSTDISBL CKSEL3 CKSEL2 CKSEL1 CKSEL0 =52"},
    // One fuse byte under its own title.
    {"iotn15.h", "fuse", "fuse: BODLEVEL BODEN SPIEN RSTDISBL - - CKSEL1 CKSEL0 =DC"},
    // Numbered bytes, line ends "\r\n".
    {"iox128a1u.h", "fuse4", "fuse4: - - - RSTDISBL STARTUPTIME1 STARTUPTIME0 WDLOCK JTAGEN =FF"},
};

TEST(ReadFuseHeader, RealHeadersOfAvrLibc)
{
    for (const RealHeader& real : kRealHeaders) {
        const std::string text = ReadAvrHeader(real.file);
        // Stops the whole test at the first header that can't be read, so a missing avr-libc is
        // reported as such and not as a list of wrong bytes.
        ASSERT_FALSE(text.empty()) << real.file << ": avr-libc missing (scripts/install-deps)";
        const FuseHeader header = ReadFuseHeader(text);
        const FuseByte* byte = header.Byte(real.memory);
        // Has to be fatal, as the pointer is dereferenced next. The message shows the whole
        // header's summary, which tells under which names the bytes were found instead.
        ASSERT_NE(byte, nullptr) << real.file << " " << real.memory << ": " << Summary(header);
        EXPECT_EQ(Summary(*byte), real.summary) << real.file;
    }
}

TEST(ReadFuseHeader, RealHeadersHaveTheirBytesInOrderWithComments)
{
    const FuseHeader m328p = ReadFuseHeader(ReadAvrHeader("iom328p.h"));
    EXPECT_EQ(m328p.memorySize, 3);
    // Guards the indexing below, which would run past the end if a byte were missing.
    ASSERT_EQ(m328p.bytes.size(), 3u);
    EXPECT_EQ(m328p.bytes[0].title, "Low Fuse Byte");
    EXPECT_EQ(m328p.bytes[1].title, "High Fuse Byte");
    EXPECT_EQ(m328p.bytes[2].title, "Extended Fuse Byte");
    const FuseByte& high = m328p.bytes[1];
    EXPECT_EQ(high.Named("SPIEN")->comment, "Enable Serial programming and Data Downloading");
    EXPECT_EQ(high.Named("RSTDISBL")->comment, "External reset disable");
    EXPECT_EQ(high.Named("BOOTRST")->comment, ""); // the header gives none

    const FuseHeader m8 = ReadFuseHeader(ReadAvrHeader("iom8.h"));
    EXPECT_EQ(m8.memorySize, 2);
    // A memory the part doesn't have is answered with a null pointer, in line with the size of 2.
    EXPECT_EQ(m8.Byte("efuse"), nullptr);

    // A part whose header names no fuse bits.
    EXPECT_EQ(Summary(ReadFuseHeader(ReadAvrHeader("iotn10.h"))), "size 1");
}

// A small header text and the summary of the whole header expected from it, size included.
struct Crafted
{
    // Printed on failure to tell which row went wrong.
    const char* what;
    const char* text;
    const char* summary;
};

// Each row holds one rule of the parser. A default is the AND of its masks: FUSE_SPIEN & FUSE_DWEN
// is 0xDF & 0xBF = 0x9F. If one name in it is unknown, or the value exceeds 0xFF, the whole
// default is unknown rather than partly worked out. A bit name and a bit position are both taken
// once, so in the row with FUSE_RSTDISBL twice neither the second definition nor FUSE_OTHER has an
// effect. A reserved section yields no byte, and its bits don't fall to the section before it.
constexpr Crafted kCrafted[] = {
    {"no fuses at all", "#define SIGNATURE_0 0x1E\n", "size 0"},
    {"size but no byte sections", "/* Fuses */\n#define FUSE_MEMORY_SIZE 1\n\n/* Lock Bits */\n",
     "size 1"},
    {"a section without its default",
     "/* High Fuse Byte */\n#define FUSE_RSTDISBL (unsigned char)~_BV(7)\n",
     "size 0 | hfuse: RSTDISBL - - - - - - - =?"},
    {"a section without bits", "/* Low Fuse Byte */\n#define LFUSE_DEFAULT (0xFF)\n",
     "size 0 | lfuse: - - - - - - - - =FF"},
    {"odd spacing, tabs and CR LF",
     "  /*   High \t Fuse  Byte  */  \r\n"
     "#  define\tFUSE_SPIEN   ( unsigned char ) ~ _BV( 5 )\r\n"
     "\t#define FUSE_DWEN ~_BV(6)/*debugWIRE*/\r\n"
     "#define HFUSE_DEFAULT   (  FUSE_SPIEN&FUSE_DWEN )  \r\n",
     "size 0 | hfuse: - DWEN SPIEN - - - - - =9F"},
    {"a bit named twice: the first definition stays",
     "/* High Fuse Byte */\n"
     "#define FUSE_RSTDISBL ~_BV(7)\n"
     "#define FUSE_RSTDISBL ~_BV(0)\n"
     "#define FUSE_OTHER ~_BV(7)\n"
     "#define HFUSE_DEFAULT (FUSE_RSTDISBL)\n",
     "size 0 | hfuse: RSTDISBL - - - - - - - =7F"},
    {"a default naming an unknown bit",
     "/* Low Fuse Byte */\n#define FUSE_A ~_BV(0)\n#define LFUSE_DEFAULT (FUSE_A & FUSE_B)\n",
     "size 0 | lfuse: - - - - - - - A =?"},
    {"a default beyond a byte", "/* Low Fuse Byte */\n#define LFUSE_DEFAULT (0x1FF)\n",
     "size 0 | lfuse: - - - - - - - - =?"},
    {"values that are no fuse bit",
     "/* Low Fuse Byte */\n"
     "#define FUSE_A _BV(0)\n"
     "#define FUSE_B ~_BV(8)\n"
     "#define FUSE_C ~_BV(x)\n"
     "#define FUSE_D (unsigned char)~_BV(\n"
     "#define FUSE_ ~_BV(1)\n"
     "#define FUSE_E (~_BV(2))\n",
     "size 0 | lfuse: - - - - - E - - =?"},
    {"bits after the section's end are not taken",
     "/* Extended Fuse Byte */\n#define FUSE_X ~_BV(0)\n\n/* Lock Bits */\n#define FUSE_Y "
     "~_BV(1)\n",
     "size 0 | efuse: - - - - - - - X =?"},
    {"bits before any section are not taken", "#define FUSE_X ~_BV(0)\n/* Fuses */\n", "size 0"},
    {"titles in any case, numbered ones, reserved ones",
     "#define FUSE_MEMORY_SIZE 3\n"
     "/* low fuse byte */\n#define FUSE_A ~_BV(0)\n"
     "/* Fuse Byte 3 Reserved */\n#define FUSE_B ~_BV(1)\n"
     "/* Fuse Byte 2 (FUSEBYTE2) */\n#define FUSE_C ~_BV(2)\n#define FUSE2_DEFAULT (0x0)\n",
     "size 3 | lfuse: - - - - - - - A =? | fuse2: - - - - - C - - =00"},
    {"one byte of a one-byte part is its fuse, whatever its title",
     "#define FUSE_MEMORY_SIZE 1\n/* High Fuse Byte */\n#define FUSE_A ~_BV(3)\n",
     "size 1 | fuse: - - - - A - - - =?"},
    {"a text cut short", "/* High Fuse Byte */\n#define FUSE_A ~_BV(3",
     "size 0 | hfuse: - - - - - - - - =?"},
    {"an empty text", "", "size 0"},
};

TEST(ReadFuseHeader, CraftedHeaders)
{
    // Failures here are not fatal, so one run reports every row that differs.
    for (const Crafted& crafted : kCrafted) {
        EXPECT_EQ(Summary(ReadFuseHeader(crafted.text)), crafted.summary) << crafted.what;
    }
}

// Covers both comment styles. Blanks inside a comment shrink to one space, tabs included, and a
// block comment left open ends with its line instead of swallowing the following ones.
TEST(ReadFuseHeader, CommentsAreTrimmedAndTheirBlanksCollapsed)
{
    const FuseHeader header =
        ReadFuseHeader("/* High Fuse Byte */\n"
                       "#define FUSE_A ~_BV(0)  /*  Serial \t programming  */\n"
                       "#define FUSE_B ~_BV(1)  // Reset\n"
                       "#define FUSE_C ~_BV(2)  /* open to the next line\n");
    // All three bits belong to the one section, and the lines below index it.
    ASSERT_EQ(header.bytes.size(), 1u);
    EXPECT_EQ(header.bytes[0].Named("A")->comment, "Serial programming");
    EXPECT_EQ(header.bytes[0].Named("B")->comment, "Reset");
    EXPECT_EQ(header.bytes[0].Named("C")->comment, "open to the next line");
}

} // namespace
