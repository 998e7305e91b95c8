/*
 * Checks the presets that come with the program and how they are merged with the user's own. The
 * built-in list is compared field by field with a table, and its parts and programmers are looked
 * up in the installed avrdude configuration if there is one. The merge tests then use the names
 * alone: user presets come first, and a built-in gives way to a user preset of exactly the same
 * name.
 */
#include "catalogue/config_scan.h"
#include "settings/built_in_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps the list's order, which the merge test compares along with the names.
std::vector<std::string> Names(const std::vector<Preset>& list)
{
    std::vector<std::string> names;
    for (const Preset& preset : list) {
        names.push_back(preset.name);
    }
    return names;
}

// Sets two fields and leaves the others at their defaults, so the preset doesn't count as built
// in.
Preset User(std::string name, std::string programmer)
{
    Preset preset;
    preset.name = std::move(name);
    preset.programmer = std::move(programmer);
    return preset;
}

TEST(BuiltInPresets, BoardsNameTheirPartProgrammerAndSpeedOnlyProgrammersTheirId)
{
    // An empty optional means that the preset must leave the field unset, as the two plain
    // programmers do with part and speed.
    const struct
    {
        const char* name;
        std::optional<std::string> part, programmer, baudRate;
    } expected[] = {
        {"Arduino Uno", "ATmega328P", "arduino", "115200"},
        {"Arduino Nano (old bootloader)", "ATmega328P", "arduino", "57600"},
        {"Arduino Mega 2560", "ATmega2560", "wiring", "115200"},
        {"USBasp", std::nullopt, "usbasp", std::nullopt},
        {"USBtinyISP", std::nullopt, "usbtiny", std::nullopt},
    };
    const std::vector<Preset>& builtIn = BuiltInPresets();
    // Stops the test on a different length, because the loop uses the same index for both lists.
    ASSERT_EQ(builtIn.size(), std::size(expected));
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        // Fields not filled in here keep their defaults, and whole presets are compared, so a
        // built-in that also set a port would fail.
        Preset preset;
        preset.name = expected[i].name;
        preset.part = expected[i].part;
        preset.programmer = expected[i].programmer;
        preset.baudRate = expected[i].baudRate;
        preset.builtIn = true;
        // Nothing else: the port, the files and the rest stay the user's.
        EXPECT_EQ(builtIn[i], preset) << expected[i].name;
    }
}

TEST(BuiltInPresets, NameTheInstalledConfigurationsPartsAndProgrammers)
{
    std::ifstream file("/etc/avrdude.conf", std::ios::binary);
    if (!file) {
        GTEST_SKIP() << "no /etc/avrdude.conf";
    }
    std::stringstream text;
    text << file.rdbuf();
    const auto parts = ScanParts(text.str());
    const auto programmers = ScanProgrammers(text.str());
    for (const Preset& preset : BuiltInPresets()) {
        if (preset.part) {
            // Parts are matched by their description and programmers by their id, the texts a
            // preset stores for them.
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const PartEntry& part) {
                return part.desc == *preset.part;
            })) << preset.name;
        }
        // Must hold before the search below dereferences the optional; a part may be absent, a
        // programmer may not.
        ASSERT_TRUE(preset.programmer) << preset.name;
        EXPECT_TRUE(std::any_of(
            programmers.begin(), programmers.end(),
            [&](const ProgrammerEntry& programmer) { return programmer.id == *preset.programmer; }))
            << preset.name;
    }
}

TEST(PresetList, TheUsersFirstThenTheBuiltInsNoUserPresetHides)
{
    const std::vector<std::string> builtInNames{"Arduino Uno", "Arduino Nano (old bootloader)",
                                                "Arduino Mega 2560", "USBasp", "USBtinyISP"};
    const struct
    {
        const char* what;
        std::vector<Preset> user;
        std::vector<std::string> names;
    } cases[] = {
        {"no user presets", {}, builtInNames},
        {"the user's first, in their order",
         {User("Zeta", "x"), User("Alpha", "y")},
         {"Zeta", "Alpha", "Arduino Uno", "Arduino Nano (old bootloader)", "Arduino Mega 2560",
          "USBasp", "USBtinyISP"}},
        {"a user preset under a built-in's name hides the built-in",
         {User("Mine", "x"), User("USBasp", "usbasp"), User("Arduino Uno", "stk500v1")},
         {"Mine", "USBasp", "Arduino Uno", "Arduino Nano (old bootloader)", "Arduino Mega 2560",
          "USBtinyISP"}},
        {"names match exactly",
         {User("arduino uno", "x"), User("USBasp ", "x")},
         {"arduino uno", "USBasp ", "Arduino Uno", "Arduino Nano (old bootloader)",
          "Arduino Mega 2560", "USBasp", "USBtinyISP"}},
    };
    for (const auto& [what, user, names] : cases) {
        EXPECT_EQ(Names(PresetList(user)), names) << what;
    }
    // Held in a variable because the pointer found in the list is used after the call.
    const std::vector<Preset> list = PresetList({User("Arduino Uno", "stk500v1")});
    const Preset* uno = FindPreset(list, "Arduino Uno");
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(uno->programmer, "stk500v1");
    EXPECT_FALSE(uno->builtIn);
    ASSERT_NE(FindPreset(list, "USBasp"), nullptr);
    EXPECT_TRUE(FindPreset(list, "USBasp")->builtIn);
    // The search is as exact about case as the merge, and an empty name or an empty list finds
    // nothing.
    EXPECT_EQ(FindPreset(list, "usbasp"), nullptr);
    EXPECT_EQ(FindPreset(list, ""), nullptr);
    EXPECT_EQ(FindPreset({}, "USBasp"), nullptr);
}

} // namespace
