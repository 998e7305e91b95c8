/*
 * Runs a table of drop places and paths through DropTargetBox. A drop on the flash or EEPROM box
 * goes to that box whatever the file is called; elsewhere the path decides, and a final .eep in
 * upper, lower or mixed case selects EEPROM.
 */
#include "app/drop_target.h"

#include <gtest/gtest.h>

namespace {

TEST(DropTargetBox, TheBoxDroppedOntoElseTheFileNameDecides)
{
    struct Case
    {
        DropPlace place;
        const char* path;
        DropBox expected;
    };
    // The near misses pin the rule: "blink.eeprom" only begins like the extension, "blink.eep.hex"
    // ends in another one, "data.eep/blink.hex" has it on a folder, and "eep" has no dot. These go
    // to Flash, as does an empty path.
    const Case cases[] = {
        {DropPlace::FlashBox, "/home/u/blink.hex", DropBox::Flash},
        {DropPlace::FlashBox, "/home/u/blink.eep", DropBox::Flash},
        {DropPlace::EepromBox, "/home/u/blink.hex", DropBox::Eeprom},
        {DropPlace::EepromBox, "/home/u/blink.eep", DropBox::Eeprom},
        {DropPlace::Elsewhere, "/home/u/blink.eep", DropBox::Eeprom},
        {DropPlace::Elsewhere, "/home/u/BLINK.EEP", DropBox::Eeprom},
        {DropPlace::Elsewhere, "/home/u/blink.Eep", DropBox::Eeprom},
        {DropPlace::Elsewhere, "/home/u/blink.hex", DropBox::Flash},
        {DropPlace::Elsewhere, "/home/u/blink.bin", DropBox::Flash},
        {DropPlace::Elsewhere, "/home/u/blink", DropBox::Flash},
        {DropPlace::Elsewhere, "/home/u/blink.eeprom", DropBox::Flash},
        {DropPlace::Elsewhere, "/home/u/blink.eep.hex", DropBox::Flash},
        {DropPlace::Elsewhere, "/home/u/data.eep/blink.hex", DropBox::Flash},
        {DropPlace::Elsewhere, "eep", DropBox::Flash},
        {DropPlace::Elsewhere, "", DropBox::Flash},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DropTargetBox(c.place, c.path), c.expected)
            << static_cast<int>(c.place) << ' ' << c.path;
    }
}

} // namespace
