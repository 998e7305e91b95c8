/*
 * Checks the classification of fuse bits by name and the choice of risky bits, first against a
 * fixed table and then against the avr-libc headers installed on the machine. The header walk
 * derives each expected role from the wording of the bit's comment, independently of
 * RoleOfFuseBit, and then compares the two. Tests that need the headers skip themselves when
 * avr-libc is absent, so a pass without it rests on the table alone.
 */
#include "catalogue/fuse_header.h"
#include "catalogue/fuse_header_lookup.h"
#include "catalogue/fuse_names.h"
#include "operations/fuse_bit_roles.h"
#include "operations/fuse_bits_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

TEST(RoleOfFuseBit, EverySpellingAndNumbering)
{
    // Matching is exact and case-sensitive: "rstdisbl", the empty name and "RSTDISBL1" all fall to
    // Other. Clock names count with or without a trailing digit, so both "CKSEL" and "CKSEL3" are
    // Clock.
    const std::pair<const char*, FuseBitRole> cases[] = {
        {"RSTDISBL", FuseBitRole::ResetDisable},
        {"RSTDSBL", FuseBitRole::ResetDisable},
        {"DWEN", FuseBitRole::DebugWire},
        {"SPIEN", FuseBitRole::SerialProgramming},
        {"CKSEL0", FuseBitRole::Clock},
        {"CKSEL3", FuseBitRole::Clock},
        {"CKSEL", FuseBitRole::Clock},
        {"SUT1", FuseBitRole::Clock},
        {"SUT2", FuseBitRole::Clock},
        {"SUT", FuseBitRole::Clock},
        {"SUT_CKSEL5", FuseBitRole::Clock},
        {"CKSEL_SUT0", FuseBitRole::Clock},
        {"CKDIV8", FuseBitRole::Clock},
        {"CKDIV", FuseBitRole::Clock},
        {"CKOUT", FuseBitRole::Clock},
        {"CKOPT", FuseBitRole::Clock},
        {"OSCSEL1", FuseBitRole::Clock},
        {"PLLCK", FuseBitRole::Clock},
        {"INTCAP", FuseBitRole::Clock},
        {"RCEN", FuseBitRole::Clock},
        {"FSTRT", FuseBitRole::Clock},
        {"EXTCLKEN", FuseBitRole::Clock},
        {"SPMEN", FuseBitRole::Other},
        {"BODLEVEL0", FuseBitRole::Other},
        {"TOSCSEL", FuseBitRole::Other}, // the timer's oscillator pins, not the clock
        {"BOOTRST", FuseBitRole::Other},
        {"JTAGEN", FuseBitRole::Other},
        {"rstdisbl", FuseBitRole::Other},
        {"", FuseBitRole::Other},
        {"RSTDISBL1", FuseBitRole::Other},
    };
    for (const auto& [name, role] : cases) {
        EXPECT_EQ(RoleOfFuseBit(name), role) << name;
    }
}

std::string Lowered(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every fuse bit of every installed avr-libc header whose comment (or, for
// a reset disable, its name) calls it a reset disable, debugWIRE or serial
// programming has that role by its name.
TEST(RoleOfFuseBit, KnowsEveryRiskyBitOfTheInstalledHeaders)
{
    // Plain concatenation, so kAvrLibcIncludeDir has to end in a slash.
    const std::filesystem::path folder = std::string(kAvrLibcIncludeDir) + "avr";
    if (!std::filesystem::exists(folder / "io.h")) {
        GTEST_SKIP() << "avr-libc is not installed";
    }
    std::set<std::string> risky;
    // Goes up once per fuse byte found, not per file; a file that yields no fuse bytes adds
    // nothing.
    std::size_t headers = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const FuseByte& byte : ReadFuseHeader(text.str()).bytes) {
            ++headers;
            for (const FuseBit& bit : byte.bits) {
                const std::string comment = Lowered(bit.comment);
                // A reset disable by its comment, or without one by its name
                // (RSTDSBL has none).
                const bool resetName = bit.name.starts_with("RST") && bit.name.ends_with("BL");
                FuseBitRole expected = FuseBitRole::Other;
                // The first match wins, so a comment that speaks of both reset and debugWIRE
                // counts as a reset disable. The spelling "diasble" is searched for as it stands;
                // correcting it would stop comments spelt that way from counting.
                if (resetName || comment.find("reset dis") != std::string::npos ||
                    comment.find("reset diasble") != std::string::npos ||
                    comment.find("disable external reset") != std::string::npos) {
                    expected = FuseBitRole::ResetDisable;
                } else if (comment.find("debugwire") != std::string::npos) {
                    expected = FuseBitRole::DebugWire;
                } else if (comment.find("serial prog") != std::string::npos) {
                    expected = FuseBitRole::SerialProgramming;
                } else {
                    // Bits with none of these wordings are neither compared nor collected, so this
                    // test does not notice a harmless bit that is given a risky role.
                    continue;
                }
                EXPECT_EQ(RoleOfFuseBit(bit.name), expected)
                    << file.path().filename() << ": " << bit.name << " /* " << bit.comment << " */";
                risky.insert(bit.name);
            }
        }
    }
    EXPECT_GT(headers, 200u);
    // The exact set fails both when a known spelling is no longer found and when a header brings a
    // new one, which RoleOfFuseBit then has to learn.
    EXPECT_EQ(risky, (std::set<std::string>{"DWEN", "RSTDISBL", "RSTDSBL", "SPIEN"}));
}

TEST(RiskyFuseBits, TheUsbPartsSpellingOfResetDisable)
{
    FuseNames names;
    for (const char* part : {"AT90USB162", "AT90USB82"}) {
        const FuseByte* high = names.Byte(part, "hfuse");
        if (high == nullptr) {
            GTEST_SKIP() << "avr-libc is not installed";
        }
        // 0x9F is 10011111: bits 6 and 5 are 0, which means programmed. Bit 6 is the reset disable
        // and is reported; a programmed SPIEN keeps serial programming on and is not.
        const std::vector<RiskyFuseBit> risky = RiskyFuseBits(*high, std::string(1, '\x9F'));
        ASSERT_EQ(risky.size(), 1u) << part;
        EXPECT_EQ(risky[0].bit->name, "RSTDSBL");
        EXPECT_EQ(risky[0].bit->position, 6);
        EXPECT_TRUE(risky[0].programmed);
        // Its factory default programs none of them.
        ASSERT_TRUE(high->factoryDefault);
        EXPECT_TRUE(RiskyFuseBits(*high, std::string(1, char(*high->factoryDefault))).empty());
    }
}

} // namespace
