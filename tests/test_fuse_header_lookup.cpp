/*
 * Checks the way from a part's description to its parsed fuse header. PartMacro turns the
 * description into the macro that avr/io.h tests, HeaderForMacro finds the header included under
 * that test, and IncludedHeaders lists the headers that a header pulls in. LookUpFuseHeader is
 * then tested as a whole, on the installed avr-libc and on small folders written for the purpose.
 * Along the way an empty string or an empty optional means "not found".
 */
#include "catalogue/fuse_header_lookup.h"
#include "header_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A space, a parenthesis, a slash or a dot in the description makes the result empty. Without
// that, "ATmega328P)||1" would put more than a name into the macro. The empty result is harmless
// further on, as HeaderForMacro finds no header for an empty macro.
TEST(PartMacro, OnlyDescriptionsThatCanNameAMacro)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ATmega328P", "__AVR_ATmega328P__"},
        {"AT90S8515", "__AVR_AT90S8515__"},
        {"", ""},
        {"AT mega", ""},
        {"ATmega328P)||1", ""},
        {"ATmega/../x", ""},
    };
    for (const auto& [description, macro] : cases) {
        EXPECT_EQ(PartMacro(description), macro) << description;
    }
}

// The forms in which avr/io.h tests a part's macro and includes its header.
constexpr const char* kIoHeader =
    R"(#include <avr/sfr_defs.h>
#if defined (__AVR_AT94K__)
#  include <avr/ioat94k.h>
#elif defined(__AVR_ATmega32__)
#  include <avr/iom32.h>
#elif defined (__AVR_ATmega328__)
#include <avr/iom328.h>
#elif (defined __AVR_ATmega645A__)
#include <avr/iom645a.h>
#elif defined (__AVR_PairA__) || defined (__AVR_PairB__)
#  include <avr/iopair.h>
#elif defined (__AVR_Quoted__)
#  include "ioquoted.h"
#elif defined (__AVR_Escape__)
#  include <avr/../../etc/passwd>
#elif defined (__AVR_Elsewhere__)
#  include <stdio.h>
#elif defined (__AVR_NoInclude__)
#  warning "not here"
#elif defined (__AVR_DEV_LIB_NAME__)
#  include __AVR_DEVICE_HEADER__
)"
    "#elif defined (__AVR_CrLf__)\r\n#  include <avr/iocrlf.h>\r\n"
    "#\telif\fdefined\v(__AVR_Spaced__)\n#\vinclude\t<avr/iospaced.h>\n"
    R"(#else
#  include <avr/iofallback.h>
#endif
#include <avr/portpins.h>
)";

// The macro has to match as a whole name, and only the include of its own branch counts.
// __AVR_NoInclude__ therefore gives "" and not the next usable header, iocrlf.h, and an unknown
// macro doesn't fall to the #else branch. An include that leaves the avr folder, lies outside it
// or is itself a macro also gives "". The result is the bare file name, without "avr/".
TEST(HeaderForMacro, FindsTheIncludeThatFollowsTheTest)
{
    const std::pair<const char*, const char*> cases[] = {
        {"__AVR_AT94K__", "ioat94k.h"},
        {"__AVR_ATmega32__", "iom32.h"},
        {"__AVR_ATmega328__", "iom328.h"}, // not taken for its prefix ATmega32
        {"__AVR_ATmega645A__", "iom645a.h"},
        {"__AVR_PairA__", "iopair.h"},
        {"__AVR_PairB__", "iopair.h"},
        {"__AVR_Quoted__", "ioquoted.h"},
        {"__AVR_Escape__", ""},
        {"__AVR_Elsewhere__", ""},
        {"__AVR_NoInclude__", ""},
        {"__AVR_DEV_LIB_NAME__", ""},
        {"__AVR_CrLf__", "iocrlf.h"},
        {"__AVR_Spaced__", "iospaced.h"}, // any blank between the words, as the compiler takes
        {"__AVR_Unknown__", ""},
        {"", ""},
    };
    for (const auto& [macro, header] : cases) {
        EXPECT_EQ(HeaderForMacro(kIoHeader, macro), header) << macro;
    }
}

TEST(HeaderForMacro, TheRealIoHeaderOfAvrLibc)
{
    std::ifstream file(std::string(kAvrLibcIncludeDir) + "avr/io.h");
    std::ostringstream io;
    io << file.rdbuf();
    // An unreadable io.h arrives as an empty text. The check is needed because the row that
    // expects no header would pass on an empty text too.
    ASSERT_FALSE(io.str().empty()) << "avr-libc missing (scripts/install-deps)";
    const std::pair<const char*, const char*> cases[] = {
        {"ATmega328P", "iom328p.h"}, {"ATtiny85", "iotn85.h"},  {"ATmega8", "iom8.h"},
        {"ATtiny13", "iotn13.h"},    {"ATmega328", "iom328.h"}, {"ATxmega128A1U", "iox128a1u.h"},
        {"LGT8F328P", ""}, // a part of avrdude.conf that avr-libc does not know
    };
    for (const auto& [description, header] : cases) {
        // Feeds the result of PartMacro straight into HeaderForMacro. ATmega328 and ATmega328P
        // stand together because one name is the start of the other and each must get its own
        // header.
        EXPECT_EQ(HeaderForMacro(io.str(), PartMacro(description)), header) << description;
    }
}

// Both <avr/name> and "name" count, and the names come back bare and in the order of the text. A
// path with a further slash is left out, so neither ".." nor a subfolder can lead away from the
// avr folder. A directive behind "//" is no include.
TEST(IncludedHeaders, OnlyThoseOfTheAvrFolder)
{
    EXPECT_EQ(IncludedHeaders("#include <avr/iomxx4.h>\n"
                              "  #  include \"iom168.h\"\n"
                              "#include <stdint.h>\n"
                              "#include <avr/../secret.h>\n"
                              "#include <avr/sub/x.h>\n"
                              "// #include <avr/comment.h> is no include\n"),
              (std::vector<std::string>{"iomxx4.h", "iom168.h"}));
}

TEST(LookUpFuseHeader, RealPartsThroughIoHeaderAndIncludes)
{
    const std::string dir(kAvrLibcIncludeDir);
    for (const char* description : {"ATmega328P", "ATtiny85", "ATmega8"}) {
        const auto header = LookUpFuseHeader(dir, description);
        ASSERT_TRUE(header.has_value()) << description;
        // The byte is asked for as well, since a header that was found but holds no high fuse
        // would not do.
        EXPECT_NE(header->Byte("hfuse"), nullptr) << description;
    }
    // iom328.h only includes "iom328p.h"; iom164.h only <avr/iomxx4.h>.
    const auto m328 = LookUpFuseHeader(dir, "ATmega328");
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(m328.has_value());
    EXPECT_EQ(m328->Byte("hfuse")->BitAt(7)->name, "RSTDISBL");
    const auto m164 = LookUpFuseHeader(dir, "ATmega164P");
    ASSERT_TRUE(m164.has_value());
    EXPECT_NE(m164->Byte("efuse"), nullptr);
    // A header without fuse bits, a part without header, no avr-libc.
    EXPECT_FALSE(LookUpFuseHeader(dir, "ATtiny10").has_value());
    EXPECT_FALSE(LookUpFuseHeader(dir, "LGT8F328P").has_value());
    // A folder that doesn't exist gives the same empty result as an unknown part, so callers need
    // only one check.
    EXPECT_FALSE(LookUpFuseHeader("/nonexistent/", "ATmega328P").has_value());
}

// Bounds the search through includes. For Loop, a.h and b.h include each other, so a search
// without a limit would never return; b.h also names a file that doesn't exist. For Missing, the
// part's own header isn't there.
TEST(LookUpFuseHeader, IncludesThatGoRoundEnd)
{
    const HeaderFolder folder;
    folder.Write("io.h", "#if defined (__AVR_Loop__)\n#include <avr/a.h>\n"
                         "#elif defined (__AVR_Missing__)\n#include <avr/missing.h>\n"
                         "#elif defined (__AVR_Deep__)\n#include <avr/d0.h>\n#endif\n");
    folder.Write("a.h", "#include \"b.h\"\n");
    folder.Write("b.h", "#include \"a.h\"\n#include \"missing.h\"\n");
    folder.Write("d0.h", "#include \"d1.h\"\n");
    folder.Write("d1.h", "#include \"d2.h\"\n");
    folder.Write("d2.h", "#include \"d3.h\"\n");
    folder.Write("d3.h", "#include \"d4.h\"\n");
    // The only header of the chain with a fuse section, so finding anything for Deep means that
    // d4.h was reached.
    folder.Write("d4.h", "/* Fuse Byte */\n#define FUSE_A ~_BV(0)\n");
    EXPECT_FALSE(LookUpFuseHeader(folder.Path(), "Loop").has_value());
    EXPECT_FALSE(LookUpFuseHeader(folder.Path(), "Missing").has_value());
    // Three levels below the part's header are followed, no more.
    EXPECT_FALSE(LookUpFuseHeader(folder.Path(), "Deep").has_value());
    // Shortens the chain. Before, d4.h lay four levels below d0.h (d1, d2, d3, d4) and was out of
    // reach; now it lies two below (d1, d4) and is found.
    folder.Write("d1.h", "#include \"d4.h\"\n");
    EXPECT_TRUE(LookUpFuseHeader(folder.Path(), "Deep").has_value());
}

} // namespace
