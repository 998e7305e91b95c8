/*
 * Checks the questions put to the user before a fuse or lock write that could do harm.
 * ClockBitChanges lists the clock bits that a write would change, and RiskyFuseWriteQuestion turns
 * the collected FuseWriteConcerns into one text. The tests fill the concerns step by step and
 * mostly compare the full wording, so a change to a sentence has to be made here too. Throughout,
 * a bit that is 0 counts as programmed.
 */
#include "operations/fuse_write_question.h"

#include <gtest/gtest.h>

namespace {

// A low fuse byte laid out as on the ATmega328P.
const FuseByte kLow{"Low Fuse Byte",
                    "lfuse",
                    {{7, "CKDIV8", "Divide clock by 8"},
                     {6, "CKOUT", "Clock output"},
                     {5, "SUT1", "Select start-up time"},
                     {4, "SUT0", "Select start-up time"},
                     {3, "CKSEL3", "Select Clock source"},
                     {2, "CKSEL2", "Select Clock source"},
                     {1, "CKSEL1", "Select Clock source"},
                     {0, "CKSEL0", "Select Clock source"}},
                    0x62};

// The ATtiny828's numbering, with a bit that is no clock bit.
const FuseByte kJoined{"Low Fuse Byte",
                       "lfuse",
                       {{0, "SUT_CKSEL0", ""}, {5, "SUT_CKSEL3", ""}, {3, "BODLEVEL", ""}},
                       {}};

// Has no clock bit, and of its two bits only RSTDISBL is expected to be reported as risky when
// programmed.
const FuseByte kHigh{
    "High Fuse Byte", "hfuse", {{7, "RSTDISBL", "External reset disable"}, {5, "SPIEN", ""}}, 0xD9};

// Writes a list of changes as one string in the list's own order, so the comparison checks the
// order as well as the bits.
std::string Changes(const std::vector<ClockBitChange>& changes)
{
    std::string text;
    for (const ClockBitChange& change : changes) {
        text += (change.programmed ? "+" : "-") + change.bit->name + " ";
    }
    return text;
}

TEST(ClockBitChanges, TheClockBitsThatDifferFromMsb)
{
    struct Case
    {
        const FuseByte* byte;
        std::uint8_t before;
        std::uint8_t after;
        const char* changes; // "+" programmed by the write, "-" unprogrammed
    };
    // 0x62 is 0110 0010, so going to 0x00 turns bits 6, 5 and 1 from 1 to 0 and programs CKOUT,
    // SUT1 and CKSEL1. Bits that were 0 already aren't listed. kJoined holds its bits in the order
    // 0, 5, 3, yet bit 5 is expected before bit 0: the result goes by position, not by the order
    // in the byte. Its step from 0xFF to 0xF7 touches only bit 3, BODLEVEL, and so gives nothing.
    const Case cases[] = {
        {&kLow, 0x62, 0x62, ""},
        {&kLow, 0x62, 0x00, "+CKOUT +SUT1 +CKSEL1 "}, // external clock from the internal RC
        {&kLow, 0x62, 0xE2, "-CKDIV8 "},
        {&kLow, 0xFF, 0xF7, "+CKSEL3 "},
        {&kLow, 0x00, 0xFF, "-CKDIV8 -CKOUT -SUT1 -SUT0 -CKSEL3 -CKSEL2 -CKSEL1 -CKSEL0 "},
        {&kJoined, 0xFF, 0x00, "+SUT_CKSEL3 +SUT_CKSEL0 "}, // not BODLEVEL
        {&kJoined, 0xFF, 0xF7, ""},
        {&kHigh, 0xD9, 0x00, ""}, // no clock bits in the byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Changes(ClockBitChanges(*c.byte, c.before, c.after)), c.changes)
            << c.byte->title << " " << int(c.before) << " -> " << int(c.after);
    }
}

// Sets only the texts that name the write. With no reason added, these concerns give no question,
// so each test adds just the reasons it is about.
FuseWriteConcerns Concerns(const char* part, const char* byteTitle, const char* valueList)
{
    FuseWriteConcerns concerns;
    concerns.part = part;
    concerns.byteTitle = byteTitle;
    concerns.valueList = valueList;
    return concerns;
}

TEST(RiskyFuseWriteQuestion, NothingToAskIsNoQuestion)
{
    FuseWriteConcerns concerns = Concerns("ATmega328P", "High Fuse Byte", "0xD9");
    // The empty string is the sign that the write needs no confirmation.
    EXPECT_EQ(RiskyFuseWriteQuestion(concerns), "");
}

TEST(RiskyFuseWriteQuestion, NamesThePartTheByteAndEveryReason)
{
    FuseWriteConcerns lockOut = Concerns("ATmega328P", "High Fuse Byte", "0x59");
    // The new value is passed as a raw byte, not as text. 0x59 is 0101 1001: bit 7 is 0, so
    // RSTDISBL gets programmed. Bit 5, SPIEN, is 0 too, but programming it is not reported as a
    // risk.
    lockOut.risky = RiskyFuseBits(kHigh, "\x59");
    EXPECT_EQ(RiskyFuseWriteQuestion(lockOut),
              "Writing 0x59 to the High Fuse Byte of the ATmega328P would:\n"
              "- program RSTDISBL (External reset disable)\n"
              "After this, the chip can no longer be programmed over ISP without a high-voltage "
              "programmer.\n\nWrite it all the same?");

    FuseWriteConcerns clock = Concerns("ATmega328P", "Low Fuse Byte", "0x60");
    // 0xE2 is 1110 0010 and 0x60 is 0110 0000, so bits 7 and 1 go from 1 to 0 and make the two
    // lines of the list.
    clock.clock = ClockBitChanges(kLow, 0xE2, 0x60);
    // Given apart from the changes, as the question shows the whole old value in binary: 11100010.
    clock.clockBefore = 0xE2;
    EXPECT_EQ(RiskyFuseWriteQuestion(clock),
              "Writing 0x60 to the Low Fuse Byte of the ATmega328P would:\n"
              "- change CKDIV8 (Divide clock by 8) from unprogrammed (1) to programmed (0)\n"
              "- change CKSEL1 (Select Clock source) from unprogrammed (1) to programmed (0)\n\n"
              "The clock bits change from the value last read from the chip (11100010). With a "
              "clock source that the board does not give, the chip stops until that clock is "
              "supplied.\n\nWrite it all the same?");
    // Until this is set, the text speaks of a value read from the chip. The base changes how the
    // old value is explained, not the value itself.
    clock.clockBase = ClockBase::FactoryDefault;
    EXPECT_NE(RiskyFuseWriteQuestion(clock).find(
                  "The clock bits change from the part's factory default (11100010), as nothing "
                  "was read from the chip."),
              std::string::npos);

    FuseWriteConcerns unknown = Concerns("LGT8F328P", "fuse byte \"lfuse\"", "0xFF");
    // Without known bits there is nothing to list, so the first sentence ends after the part's
    // name instead of going on with "would:". The byte's title is put in as given, quotes
    // included.
    unknown.unchecked = true;
    EXPECT_EQ(RiskyFuseWriteQuestion(unknown),
              "Writing 0xFF to the fuse byte \"lfuse\" of the LGT8F328P.\n\n"
              "Korvel knows nothing of the LGT8F328P's fuse bits, so this write cannot be "
              "checked for bits that would lock the chip out or stop its clock.\n\n"
              "Write it all the same?");

    // Every reason in one question.
    FuseWriteConcerns all = lockOut;
    // Starts from a copy that already holds the RSTDISBL risk. Clock changes of the low byte are
    // added only to have both kinds of reason in one text.
    all.clock = ClockBitChanges(kLow, 0x62, 0x00);
    all.bootloader = "arduino";
    const std::string text = RiskyFuseWriteQuestion(all);
    // The line break and dash in the search text make sure that each reason starts a list line of
    // its own.
    EXPECT_NE(text.find("\n- program RSTDISBL"), std::string::npos) << text;
    EXPECT_NE(text.find("\n- change SUT1 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nThe programmer \"arduino\" talks to a bootloader, which cannot "
                        "change fuse bits: the write fails or changes nothing.\n\n"),
              std::string::npos)
        << text;
}

// The arguments go part, programmer, value, while the text names the value first.
TEST(LockWriteThroughBootloaderQuestion, NamesPartProgrammerAndValue)
{
    EXPECT_EQ(LockWriteThroughBootloaderQuestion("ATmega328P", "arduino", "0xCF"),
              "Writing 0xCF to the lock bits of the ATmega328P.\n\nThe programmer \"arduino\" "
              "talks to a bootloader, which cannot change lock bits: the write fails or changes "
              "nothing.\n\nWrite it all the same?");
}

} // namespace
