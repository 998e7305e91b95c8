/*
 * Checks how a programmer entry is recognised as a bootloader. The first test gives the rule a
 * type and a list of programming modes directly; the others run configuration text through the
 * scanner, which has to settle inheritance and comments before the flag is right. The last one
 * reads the installed avrdude configuration and is skipped where there is none.
 */
#include "catalogue/bootloader_programmers.h"
#include "catalogue/config_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

TEST(IsBootloaderProgrammer, ItsProgrammingModesOrElseItsType)
{
    struct Case
    {
        const char* type;
        const char* modes;
        bool bootloader;
    };
    // Types keep the quotation marks they have in the file. PM_SPM as the sole mode means a
    // bootloader, and another mode beside it rules that out; the type counts only where the modes
    // are blank.
    const Case cases[] = {
        {"\"arduino\"", " PM_SPM", true},
        {"\"usbtiny\"", "PM_SPM", true}, // the Gemma's bootloader speaks USBtiny
        {"\"stk500v2\"", "PM_TPI | PM_ISP | PM_PDI", false},
        {"\"jtagice3\"", "PM_SPM | PM_ISP", false}, // reaches the chip from outside too
        {"\"arduino\"", "PM_ISP", false},           // the modes decide over the type
        {"\"arduino\"", "", true},                  // a file from before avrdude 7
        {"\"wiring\"", "", true},
        {"\"butterfly\"", "", true},
        {"\"butterfly_mk\"", "", true},
        {"\"urclock\"", "", true},
        {"\"stk500v2\"", "", false},
        {"\"usbasp\"", "", false},
        {"", "", false},
        {"\"arduino\"", " \t\r", true}, // blank modes are none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBootloaderProgrammer(c.type, c.modes), c.bootloader)
            << c.type << " [" << c.modes << "]";
    }
}

TEST(ScanProgrammers, ABootloaderByOwnOrInheritedModes)
{
    // "child" takes PM_SPM from its parent, while the modes of "isp" replace the inherited ones.
    // "old" has no modes and is judged by its type. "note" names PM_SPM in a comment alone, which
    // must not count.
    const auto programmers = ScanProgrammers(
        "\nprogrammer\n  id = \"boot\";\n  type = \"custom\";\n  prog_modes = PM_SPM;\n;\n"
        "\nprogrammer parent \"boot\"\n  id = \"child\";\n;\n"
        "\nprogrammer parent \"boot\"\n  id = \"isp\";\n  prog_modes = PM_ISP;\n;\n"
        "\nprogrammer\n  id = \"old\";\n  type = \"arduino\";\n;\n"
        "\nprogrammer\n  id = \"note\";\n  type = \"stk500v2\";\n"
        "# prog_modes = PM_SPM; a comment\n;\n");
    std::map<std::string, bool> bootloader;
    for (const ProgrammerEntry& programmer : programmers) {
        bootloader[programmer.id] = programmer.bootloader;
    }
    EXPECT_EQ(
        bootloader,
        (std::map<std::string, bool>{
            {"boot", true}, {"child", true}, {"isp", false}, {"old", true}, {"note", false}}));
}

TEST(ScanProgrammers, TheBootloadersOfTheInstalledConfiguration)
{
    std::ifstream file("/etc/avrdude.conf", std::ios::binary);
    if (!file) {
        GTEST_SKIP() << "no /etc/avrdude.conf";
    }
    std::stringstream text;
    text << file.rdbuf();
    std::map<std::string, bool> bootloader;
    for (const ProgrammerEntry& programmer : ScanProgrammers(text.str())) {
        bootloader[programmer.id] = programmer.bootloader;
    }
    const std::pair<const char*, bool> expected[] = {
        {"arduino", true},   {"wiring", true},          {"avr109", true},
        {"butterfly", true}, {"mkbutterfly", true},     {"butterfly_mk", true},
        {"urclock", true},   {"flip2", true},           {"arduino_gemma", true},
        {"usbasp", false},   {"stk500v2", false},       {"avrispmkII", false},
        {"usbtiny", false},  {"arduino-ft232r", false}, {"atmelice_isp", false},
    };
    for (const auto& [id, isBootloader] : expected) {
        // Needed before the lookup below: operator[] would add a missing id with the value false,
        // and a row expecting false would then pass.
        ASSERT_TRUE(bootloader.contains(id)) << id;
        EXPECT_EQ(bootloader[id], isBootloader) << id;
    }
    // A child that inherits its modes (butterfly_mk's "programmer parent").
    std::size_t count = 0;
    for (const auto& [id, isBootloader] : bootloader) {
        count += isBootloader ? 1 : 0;
    }
    // A lower bound, so that a configuration with more bootloaders passes too. The table above
    // names nine of them.
    EXPECT_GE(count, 15u);
}

} // namespace
