#pragma once

#include <cstdint>
#include <string>

// One programmer definition of avrdude.conf. Held as item data by the
// programmer list, which owns it.
struct ProgrammerEntry
{
    std::string id; // also the item's text in the programmer list
    std::string desc;
    std::string type;
    // The programming modes it offers, as written ("PM_TPI | PM_ISP"), or
    // empty when the definition gives none.
    std::string progModes;
    // It talks to a bootloader, not to the chip (its type or its
    // "prog_modes" say so): lock and fuse bits are out of its reach.
    bool bootloader = false;
};

// One part definition of avrdude.conf. Held as item data by the part list,
// which owns it. A flag byte is the low eight bits of the memory's size:
// nonzero when the part has that memory.
struct PartEntry
{
    std::string id;
    std::string desc; // also the item's text in the part list
    std::int32_t eepromSize = 0;
    std::int32_t flashSize = 0;
    std::uint8_t hasLock = 0;
    std::uint8_t hasCalibration = 0;
    std::uint8_t hasFuse = 0;
    std::uint8_t hasEfuse = 0;
    std::uint8_t hasHfuse = 0;
    std::uint8_t hasLfuse = 0;
    // The signature bytes as the chip reports them (three for every AVR), or
    // empty when the definition gives none that can be read.
    std::string signature;
    // The programming modes the part has, as written ("PM_SPM | PM_ISP"), or
    // empty when the definition gives none.
    std::string progModes;
};
