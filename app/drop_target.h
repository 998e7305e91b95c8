#pragma once

#include <string_view>

// Where on the Programming page a file was dropped.
enum class DropPlace
{
    FlashBox,
    EepromBox,
    Elsewhere,
};

// The file box that takes a dropped file.
enum class DropBox
{
    Flash,
    Eeprom,
};

// A file dropped onto a box goes there; dropped anywhere else on the page, an
// EEPROM image (".eep", in any letter case) goes to the EEPROM box and every
// other file to the flash box.
DropBox DropTargetBox(DropPlace place, std::string_view path);
