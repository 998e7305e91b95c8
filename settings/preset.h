#pragma once

#include <optional>
#include <string>

// A named set of choices that fills the Setup and Programming pages at
// once. A field without a value leaves its control as it is: a built-in
// preset for a programmer names only the programmer, while one the user
// saved names every field, empty texts included.
struct Preset
{
    std::string name; // any text, shown as it is in the preset list

    std::optional<std::string> part;       // the part list's item text ("ATmega328P")
    std::optional<std::string> programmer; // the programmer's id ("arduino")
    std::optional<std::string> port;
    std::optional<std::string> baudRate;
    std::optional<std::string> bitClock;
    std::optional<std::string> extraOptions;
    std::optional<std::string> fileFormat; // the file-format list's item text ("Intel Hex")
    std::optional<bool> verify;            // "Verify after programming"
    std::optional<std::string> flashFile;
    std::optional<std::string> eepromFile;

    bool builtIn = false; // comes with Korvel: cannot be deleted

    bool operator==(const Preset&) const = default;
};
