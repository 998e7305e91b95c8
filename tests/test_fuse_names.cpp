/*
 * Checks that FuseNames finds a part's fuse byte by memory name and remembers the answer. The
 * tests change the header files between questions: an answer that stays the same shows that it was
 * kept, and one that changes shows that the files were read anew.
 */
#include "catalogue/fuse_names.h"
#include "header_folder.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kIoHeader = "#if defined (__AVR_PartA__)\n#include <avr/ioa.h>\n"
                                  "#elif defined (__AVR_PartB__)\n#include <avr/iob.h>\n#endif\n";

std::string HeaderNaming(const char* bit)
{
    return std::string("/* High Fuse Byte */\n#define FUSE_") + bit + " ~_BV(7)\n";
}

// The name of bit 7 of the part's high fuse byte, or "none".
std::string HighBit7(FuseNames& names, const char* part)
{
    const FuseByte* byte = names.Byte(part, "hfuse");
    return byte != nullptr && byte->BitAt(7) != nullptr ? byte->BitAt(7)->name : "none";
}

TEST(FuseNames, ReadsAPartsHeaderWhenFirstAskedAndKeepsWhatItFound)
{
    const HeaderFolder folder;
    // Created while the folder is still empty, so reading in the constructor would make the first
    // answer below fail.
    FuseNames names(folder.Path());
    // Nothing is read before the first question.
    folder.Write("io.h", kIoHeader);
    folder.Write("ioa.h", HeaderNaming("RSTDISBL"));
    EXPECT_EQ(HighBit7(names, "PartA"), "RSTDISBL");
    // The header was found, but it has only a high fuse section.
    EXPECT_EQ(names.Byte("PartA", "lfuse"), nullptr);

    // Kept: the files are not read again, a missing header included.
    EXPECT_EQ(HighBit7(names, "PartB"), "none");
    folder.Write("ioa.h", HeaderNaming("CHANGED"));
    folder.Write("iob.h", HeaderNaming("LATE"));
    // With io.h gone, a fresh lookup would find neither part.
    folder.Remove("io.h");
    EXPECT_EQ(HighBit7(names, "PartA"), "RSTDISBL");
    EXPECT_EQ(HighBit7(names, "PartB"), "none");

    // Another folder: read anew.
    const HeaderFolder other;
    other.Write("io.h", kIoHeader);
    other.Write("iob.h", HeaderNaming("OTHER"));
    // Must drop failures as well as finds: PartA loses its name, since ioa.h isn't in the new
    // folder, and PartB, "none" until now, gets one.
    names.SetIncludeDir(other.Path());
    EXPECT_EQ(HighBit7(names, "PartA"), "none");
    EXPECT_EQ(HighBit7(names, "PartB"), "OTHER");
}

TEST(FuseNames, WithoutAvrLibcNamesNothing)
{
    FuseNames names("/nonexistent/");
    EXPECT_EQ(names.Byte("ATmega328P", "hfuse"), nullptr);
    EXPECT_EQ(names.Byte("", "hfuse"), nullptr);
}

TEST(FuseNames, TheInstalledAvrLibcByDefault)
{
    FuseNames names;
    const FuseByte* high = names.Byte("ATtiny85", "hfuse");
    ASSERT_NE(high, nullptr) << "avr-libc missing (scripts/install-deps)";
    EXPECT_EQ(high->Named("DWEN")->position, 6);
    // A part with several fuse bytes has none called plain "fuse".
    EXPECT_EQ(names.Byte("ATtiny85", "fuse"), nullptr);
}

} // namespace
