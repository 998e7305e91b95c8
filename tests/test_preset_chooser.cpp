/*
 * Runs PresetChooser over a presets file in a scratch folder and checks the list it offers, the
 * text its changes return and what reaches the disk. Each test calls Load before it looks at the
 * list, then compares List, IndexOf and At after calls to Save and Delete. Those two return an
 * error text, and an empty one means there was no error. The file itself is checked through a
 * second chooser or through ReadPresetFile.
 */
#include "app/preset_chooser.h"
#include "scratch_folder.h"
#include "settings/built_in_presets.h"
#include "settings/preset_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> Names(const std::vector<Preset>& presets)
{
    std::vector<std::string> names;
    for (const Preset& preset : presets) {
        names.push_back(preset.name);
    }
    return names;
}

std::vector<std::string> BuiltInNames()
{
    return Names(BuiltInPresets());
}

// A preset as the Setup page saves it: every field named, empty ones too.
Preset Saved(std::string name, std::string baudRate)
{
    Preset preset;
    preset.name = std::move(name);
    preset.part = "ATtiny85";
    preset.programmer = "usbasp";
    preset.port = "usb";
    preset.baudRate = std::move(baudRate);
    // Empty is a value of its own here, distinct from a field that was never set, so it has to
    // survive the way through the file.
    preset.bitClock = "";
    preset.extraOptions = "-x 'a b'";
    preset.fileFormat = "Intel Hex";
    preset.verify = false;
    preset.flashFile = "";
    preset.eepromFile = "/tmp/a b.eep";
    return preset;
}

class PresetChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.Made());
        // Only the name of the folder is set, the folder is not made: the first save has to do
        // that, and a test that needs the folder earlier makes it itself.
        m_folder = m_scratch.Path() + "/korvel";
        m_path = m_folder + "/presets.ini";
    }

    void TearDown() override { EXPECT_TRUE(m_scratch.Remove()); }

    // The folder of the presets file replaced by a plain file: nothing can
    // be written there, whoever runs the test.
    void BlockTheFolder()
    {
        // The folder has to go first, because a plain file cannot be created under a name that a
        // directory holds. Afterwards a path below m_folder fails with ENOTDIR, the "Not a
        // directory" that the failed saves return.
        ASSERT_EQ(std::system(("rm -rf '" + m_folder + "'").c_str()), 0);
        WriteWhole(m_folder, "in the way");
    }

    ScratchFolder m_scratch{"chooser"};
    std::string m_folder;
    std::string m_path;
};

} // namespace

TEST_F(PresetChooserTest, NewSavesComeFirstAndReplacesKeepTheirPlace)
{
    PresetChooser chooser{PresetStore(m_path)};
    EXPECT_TRUE(chooser.Load().error.empty());
    EXPECT_EQ(Names(chooser.List()), BuiltInNames());
    EXPECT_EQ(chooser.IndexOf("Arduino Uno"), 0);

    ASSERT_EQ(chooser.Save(Saved("bench", "9600")), "");
    ASSERT_EQ(chooser.Save(Saved("  second =\"\\\n", "19200")), "");
    // The name is already in the list, so this replaces the first entry where it stands instead of
    // adding a third one.
    ASSERT_EQ(chooser.Save(Saved("bench", "38400")), "");

    // The user's presets come in the order of their first save, ahead of all built-ins.
    std::vector<std::string> expected{"bench", "  second =\"\\\n"};
    for (const std::string& name : BuiltInNames()) {
        expected.push_back(name);
    }
    EXPECT_EQ(Names(chooser.List()), expected);
    EXPECT_EQ(chooser.At(0)->baudRate, "38400");
    EXPECT_FALSE(chooser.At(0)->builtIn);
    EXPECT_EQ(chooser.IndexOf("second"), -1); // names match exactly
    EXPECT_EQ(chooser.At(-1), nullptr);
    // The size is one past the last valid index.
    EXPECT_EQ(chooser.At(static_cast<int>(expected.size())), nullptr);

    // What was saved is what the next start finds.
    PresetChooser later{PresetStore(m_path)};
    EXPECT_TRUE(later.Load().error.empty());
    EXPECT_EQ(later.List(), chooser.List());
    EXPECT_EQ(*later.At(0), Saved("bench", "38400"));
}

TEST_F(PresetChooserTest, ABuiltInSavedUnderItsNameIsTheUsersUntilDeleted)
{
    PresetChooser chooser{PresetStore(m_path)};
    chooser.Load();
    // A copy, since the entry is compared again after Save and Delete have changed the list.
    const Preset nano = *chooser.At(chooser.IndexOf("Arduino Nano (old bootloader)"));
    ASSERT_TRUE(nano.builtIn);

    // A built-in cannot be deleted: nothing is written.
    EXPECT_EQ(chooser.Delete(nano.name), "");
    EXPECT_EQ(Names(chooser.List()), BuiltInNames());
    EXPECT_EQ(ReadWhole(m_path), "");

    ASSERT_EQ(chooser.Save(Saved(nano.name, "57600")), "");
    // The user's preset hides the built-in of the same name, so the name appears once, now at the
    // front, and the list keeps its length.
    std::vector<std::string> expected{nano.name};
    for (const std::string& name : BuiltInNames()) {
        if (name != nano.name) {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(Names(chooser.List()), expected);
    EXPECT_FALSE(chooser.At(0)->builtIn);
    EXPECT_EQ(chooser.At(0)->part, "ATtiny85");

    ASSERT_EQ(chooser.Delete(nano.name), "");
    EXPECT_EQ(Names(chooser.List()), BuiltInNames());
    // Deleting the user's preset brings the built-in back at its old place with its old values.
    EXPECT_EQ(*chooser.At(chooser.IndexOf(nano.name)), nano);
    EXPECT_EQ(ReadPresetFile(ReadWhole(m_path)).presets, std::vector<Preset>{});
}

TEST_F(PresetChooserTest, AFailedWriteChangesNothing)
{
    PresetChooser chooser{PresetStore(m_path)};
    chooser.Load();
    ASSERT_EQ(chooser.Save(Saved("kept", "9600")), "");
    // A copy of the list, to hold against it after the failed calls.
    const std::vector<Preset> before = chooser.List();
    BlockTheFolder();

    EXPECT_EQ(chooser.Save(Saved("new", "9600")), "Not a directory");
    EXPECT_EQ(chooser.Save(Saved("kept", "1200")), "Not a directory");
    EXPECT_EQ(chooser.Save(Saved("USBasp", "1200")), "Not a directory");
    EXPECT_EQ(chooser.Delete("kept"), "Not a directory");
    EXPECT_EQ(chooser.List(), before);
}

TEST_F(PresetChooserTest, ABrokenFileLeavesTheBuiltInsAndSaysWhereItWent)
{
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    const std::string broken = "[preset]\nname = \"no end\n";
    WriteWhole(m_path, broken);
    PresetChooser chooser{PresetStore(m_path)};
    const PresetStore::Loaded loaded = chooser.Load();
    EXPECT_NE(loaded.error, "");
    ASSERT_NE(loaded.setAsideAs, "");
    EXPECT_EQ(ReadWhole(loaded.setAsideAs), broken);
    EXPECT_EQ(Names(chooser.List()), BuiltInNames());

    // The next save starts a new file and leaves the broken one alone.
    ASSERT_EQ(chooser.Save(Saved("fresh", "9600")), "");
    // The broken text was moved aside, so the new file holds the fresh preset alone.
    EXPECT_EQ(Names(ReadPresetFile(ReadWhole(m_path)).presets), std::vector<std::string>{"fresh"});
    EXPECT_EQ(ReadWhole(loaded.setAsideAs), broken);
}
