/*
 * Checks how names for the lock byte's bits are drawn from AVR C headers. ReadLockLayout takes the
 * groups of bits from lock.h, ExistMacros finds which groups a part's header announces, and
 * PartLockByte joins the two. LockNames does this for a part by name and keeps its answers. The
 * tests run it on the real headers and on small ones written to a folder, and compare the bits
 * through BitsOf().
 */
#include "catalogue/lock_header.h"
#include "catalogue/lock_names.h"
#include "header_folder.h"
#include "operations/fuse_bits_help.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The lock byte's bits as "7:name ... 0:name", MSB first, or "none".
std::string BitsOf(const FuseByte* byte)
{
    // A missing byte must read differently from a byte without named bits, which gives an empty
    // text.
    if (byte == nullptr) {
        return "none";
    }
    std::string text;
    for (int position = 7; position >= 0; --position) {
        // Positions without a name are skipped, so the text for the ATmega328P starts at 5.
        if (const FuseBit* bit = byte->BitAt(position)) {
            if (!text.empty()) {
                text += ' ';
            }
            text += std::to_string(position);
            text += ':';
            text += bit->name;
        }
    }
    return text;
}

TEST(LockNames, RealAvrLibcHeadersNameEachPartsGroups)
{
    // No folder is given, so the names come from the default one. The rows below hold only where
    // the AVR headers are found there.
    LockNames names;
    struct Case
    {
        const char* part;
        const char* bits;
    };
    const Case cases[] = {
        {"ATmega328P", "5:BLB12 4:BLB11 3:BLB02 2:BLB01 1:LB2 0:LB1"},
        {"ATmega2560", "5:BLB12 4:BLB11 3:BLB02 2:BLB01 1:LB2 0:LB1"},
        // No boot loader section: the memory lock alone.
        {"ATtiny85", "1:LB2 0:LB1"},
        // XMEGA: the boot, application and application table sections.
        {"ATxmega128A1", "7:BLBB1 6:BLBB0 5:BLBA1 4:BLBA0 3:BLBAT1 2:BLBAT0 1:LB2 0:LB1"},
        {"NoSuchPart", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitsOf(names.Byte(c.part)), c.bits) << c.part;
    }
    const FuseByte* lock = names.Byte("ATmega328P");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->memory, "lock");
    // All bits are 1. In AVR lock and fuse bytes a 1 means unprogrammed, so the part leaves the
    // factory unlocked.
    EXPECT_EQ(lock->factoryDefault, std::optional<std::uint8_t>(0xFF));
    EXPECT_EQ(lock->Named("BLB12")->comment, "Boot lock, boot loader section");
}

TEST(LockNames, TheTooltipSaysWhichBitsTheTextShownPrograms)
{
    LockNames names;
    const FuseByte* lock = names.Byte("ATmega328P");
    ASSERT_NE(lock, nullptr);
    // LB mode 3 and BLB1 mode 2: LB1, LB2 and BLB11 programmed.
    const std::string text = DescribeFuseBits(*lock, "11101100");
    // The text is read MSB first, and 0 means programmed. 11101100 has its zeros at bits 4, 1 and
    // 0, so BLB11, LB2 and LB1 are programmed while BLB12 at bit 5 is not. Bit 7 has no name but
    // is still listed.
    EXPECT_NE(text.find("0 LB1 Memory lock: programmed"), std::string::npos) << text;
    EXPECT_NE(text.find("1 LB2 Memory lock: programmed"), std::string::npos) << text;
    EXPECT_NE(text.find("4 BLB11 Boot lock, boot loader section: programmed"), std::string::npos);
    EXPECT_NE(text.find("5 BLB12 Boot lock, boot loader section: unprogrammed"), std::string::npos);
    EXPECT_NE(text.find("7 (unused): unprogrammed"), std::string::npos);
    EXPECT_NE(text.find("Factory default: 11111111"), std::string::npos);
}

TEST(LockNames, ReadsLockHeaderOnceAndEachPartWhenFirstAsked)
{
    const HeaderFolder folder;
    folder.Write("io.h", "#if defined (__AVR_PartA__)\n#include <avr/ioa.h>\n"
                         "#elif defined (__AVR_PartB__)\n#include <avr/iob.h>\n#endif\n");
    // The part's header may leave the groups to a header it includes.
    folder.Write("ioa.h", "#include <avr/common_a.h>\n");
    folder.Write("common_a.h", "#define __LOCK_BITS_EXIST\n");
    // Only resembles the macro that announces the group, so PartB must end up without names.
    folder.Write("iob.h", "#define __LOCK_BITS_EXISTS_NOT 1\n");
    // The zeros of a mode value tell which bits belong to the group: 0xFC is 11111100, which gives
    // bits 1 and 0.
    folder.Write("lock.h", "#if defined(__LOCK_BITS_EXIST)\n#define LB_MODE_3 (0xFC)\n#endif\n");
    LockNames names(folder.Path());
    EXPECT_EQ(BitsOf(names.Byte("PartA")), "1:LB2 0:LB1");
    // None of these headers states a default, so it stays empty and is not taken to be 0xFF.
    EXPECT_EQ(names.Byte("PartA")->factoryDefault, std::nullopt);
    EXPECT_EQ(BitsOf(names.Byte("PartB")), "none");
    // Both parts have been asked for by now. Removing lock.h and announcing the group for PartB
    // must change neither answer, and that includes the kept "none".
    folder.Remove("lock.h");
    folder.Write("iob.h", "#define __LOCK_BITS_EXIST\n");
    EXPECT_EQ(BitsOf(names.Byte("PartA")), "1:LB2 0:LB1");
    EXPECT_EQ(BitsOf(names.Byte("PartB")), "none");
    // Without lock.h no part has names.
    names.SetIncludeDir(folder.Path());
    // Setting the folder drops what was read, even when it is the same folder. The headers are
    // looked up again, and this time lock.h is gone.
    EXPECT_EQ(BitsOf(names.Byte("PartA")), "none");
}

TEST(LockHeader, OddTextGivesWhatFitsAndNothingElse)
{
    struct Case
    {
        const char* name;
        const char* lockHeader;
        const char* bits;
    };
    // In the second row from LB_MODE_3 only 0x1FC is too large for a byte; 0xFE is 11111110 and
    // still gives bit 0. In the overlap, 0xF9 is 11111001 and claims bits 2 and 1, but bit 1
    // already belongs to LB2, so only bit 2 becomes BLB02.
    const Case cases[] = {
        {"empty", "", "none"},
        {"a group without its #if is nobody's", "#define LB_MODE_3 (0xFC)\n", "none"},
        {"mode values out of a byte are skipped",
         "#if defined(__LOCK_BITS_EXIST)\n#define LB_MODE_3 (0x1FC)\n#define LB_MODE_2 (0xFE)\n"
         "#endif\n",
         "0:LB1"},
        {"bit macros beyond bit 7 are skipped",
         "#if defined(__LOCK_BITS_EXIST)\n#define XB9 ~_BV(9)\n#define XB3 ~_BV(3)\n#endif\n",
         "3:XB3"},
        // A bit that two groups claim belongs to the first.
        {"overlapping groups",
         "#if defined(__LOCK_BITS_EXIST)\n#define LB_MODE_3 (0xFC)\n#endif\n"
         "#if defined(__BOOT_LOCK_BITS_0_EXIST)\n#define BLB0_MODE_3 (0xF9)\n#endif\n",
         "2:BLB02 1:LB2 0:LB1"},
        {"an unterminated group still counts",
         "#if defined(__LOCK_BITS_EXIST)\n#define LB_MODE_2 (0xFE)", "0:LB1"},
    };
    // The part announces both groups in each case, so a missing bit can only come from the text of
    // the lock header.
    const std::set<std::string, std::less<>> all{"__LOCK_BITS_EXIST", "__BOOT_LOCK_BITS_0_EXIST"};
    for (const Case& c : cases) {
        const std::optional<FuseByte> byte = PartLockByte(ReadLockLayout(c.lockHeader), all);
        EXPECT_EQ(BitsOf(byte ? &*byte : nullptr), c.bits) << c.name;
    }
}

TEST(LockHeader, OnlyBareDefinesOfExistMacrosCount)
{
    // Blanks around the # and a carriage return at the end are accepted. The other three lines
    // fail for different reasons: a value after the name, a define inside a comment, and a name
    // that does not end in _EXIST.
    const auto macros = ExistMacros("#define __LOCK_BITS_EXIST\n"
                                    "  #  define __BOOT_LOCK_BITS_0_EXIST  \r\n"
                                    "#define __BOOT_LOCK_BITS_1_EXIST 1\n"
                                    "// #define __OTHER_EXIST\n"
                                    "#define __EXISTING\n");
    EXPECT_EQ(macros, (std::set<std::string, std::less<>>{"__BOOT_LOCK_BITS_0_EXIST",
                                                          "__LOCK_BITS_EXIST"}));
}

} // namespace
