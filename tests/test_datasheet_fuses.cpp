#include "catalogue/config_scan.h"
#include "catalogue/datasheet_fuses.h"
#include "catalogue/fuse_names.h"
#include "header_folder.h"
#include "operations/fuse_bits_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(DatasheetFuseHeader, TheReducedCoreTiniesConfigurationByte)
{
    for (const char* part : {"ATtiny4", "ATtiny5", "ATtiny9", "ATtiny10", "ATtiny20", "ATtiny40",
                             "ATtiny102", "ATtiny104", "attiny10"}) {
        const std::optional<FuseHeader> header = DatasheetFuseHeader(part);
        ASSERT_TRUE(header) << part;
        const FuseByte* byte = header->Byte("fuse");
        ASSERT_NE(byte, nullptr) << part;
        EXPECT_EQ(byte->factoryDefault, std::optional<std::uint8_t>(0xFF)) << part;
        // Reset disable in bit 0: 0xFE locks TPI out, 0xFB (CKOUT) does not.
        const auto risky = RiskyFuseBits(*byte, "\xFE");
        ASSERT_EQ(risky.size(), 1u) << part;
        EXPECT_EQ(risky[0].bit->name, "RSTDISBL");
        EXPECT_EQ(risky[0].bit->position, 0);
        EXPECT_TRUE(RiskyFuseBits(*byte, "\xFB").empty()) << part;
        EXPECT_EQ(byte->BitAt(2)->name, "CKOUT");
    }
    EXPECT_NE(DatasheetFuseHeader("ATtiny104")->bytes[0].BitAt(3), nullptr);
    EXPECT_EQ(DatasheetFuseHeader("ATtiny10")->bytes[0].BitAt(3), nullptr);
    for (const char* part : {"ATtiny85", "ATtiny", "", "ATtiny100"}) {
        EXPECT_FALSE(DatasheetFuseHeader(part)) << part;
    }
}

TEST(FuseNames, AVariantTakesItsSiblingsHeader)
{
    const HeaderFolder folder;
    folder.Write("io.h", "#if defined (__AVR_ATtiny828__)\n#include <avr/iotn828.h>\n#endif\n");
    folder.Write("iotn828.h", "/* High Fuse Byte */\n#define FUSE_RSTDISBL ~_BV(7)\n");
    FuseNames names(folder.Path());
    for (const char* part : {"ATtiny828", "ATtiny828R"}) {
        const FuseByte* high = names.Byte(part, "hfuse");
        ASSERT_NE(high, nullptr) << part;
        EXPECT_EQ(high->BitAt(7)->name, "RSTDISBL");
    }
    EXPECT_EQ(SameFusesAs("ATmega328PB"), "ATmega328P");
    EXPECT_EQ(SameFusesAs("ATmega328P"), "");
    // The table needs no headers.
    EXPECT_NE(FuseNames("/nonexistent/").Byte("ATtiny10", "fuse"), nullptr);
}

// Every part with fuse memories in the installed avrdude.conf has its fuse
// bytes named, from avr-libc or the datasheets, but for the LGT8F parts,
// which are no AVR chips and whose fuses nothing describes.
TEST(FuseNames, EveryFuseMemoryOfTheInstalledConfiguration)
{
    std::ifstream file("/etc/avrdude.conf", std::ios::binary);
    if (!file || !std::filesystem::exists(std::string(kAvrLibcIncludeDir) + "avr/io.h")) {
        GTEST_SKIP() << "no /etc/avrdude.conf or no avr-libc";
    }
    std::stringstream text;
    text << file.rdbuf();
    FuseNames names;
    std::vector<std::string> unnamed;
    std::size_t checked = 0;
    for (const PartEntry& part : ScanParts(text.str())) {
        if (part.id.starts_with(".")) {
            continue; // a template of values, no part
        }
        const std::pair<const char*, std::uint8_t> memories[] = {{"fuse", part.hasFuse},
                                                                 {"lfuse", part.hasLfuse},
                                                                 {"hfuse", part.hasHfuse},
                                                                 {"efuse", part.hasEfuse}};
        for (const auto& [memory, has] : memories) {
            if (has == 0) {
                continue;
            }
            ++checked;
            if (names.Byte(part.desc, memory) == nullptr) {
                unnamed.push_back(part.desc + " " + memory);
            }
        }
    }
    EXPECT_GT(checked, 300u);
    // The extended bytes of the AT90S4433 family do not exist; the LGT8F
    // parts' bytes are their own.
    EXPECT_EQ(unnamed,
              (std::vector<std::string>{"LGT8F88P lfuse", "LGT8F88P hfuse", "LGT8F88P efuse",
                                        "LGT8F168P lfuse", "LGT8F168P hfuse", "LGT8F168P efuse",
                                        "LGT8F328P lfuse", "LGT8F328P hfuse", "LGT8F328P efuse"}));
}

} // namespace
