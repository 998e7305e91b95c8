#include "settings/built_in_presets.h"

#include <algorithm>

namespace {

// A board with a bootloader: its part, programmer and speed. The port is
// the user's, as is everything else.
Preset Board(std::string name, std::string part, std::string programmer, std::string baudRate)
{
    Preset preset;
    preset.name = std::move(name);
    preset.part = std::move(part);
    preset.programmer = std::move(programmer);
    preset.baudRate = std::move(baudRate);
    preset.builtIn = true;
    return preset;
}

// An in-system programmer: nothing but its id, as any part may hang on it.
Preset Programmer(std::string name, std::string programmer)
{
    Preset preset;
    preset.name = std::move(name);
    preset.programmer = std::move(programmer);
    preset.builtIn = true;
    return preset;
}

} // namespace

const std::vector<Preset>& BuiltInPresets()
{
    // The parts as avrdude.conf describes them, the programmers by its ids.
    static const std::vector<Preset> presets{
        Board("Arduino Uno", "ATmega328P", "arduino", "115200"),
        Board("Arduino Nano (old bootloader)", "ATmega328P", "arduino", "57600"),
        Board("Arduino Mega 2560", "ATmega2560", "wiring", "115200"),
        Programmer("USBasp", "usbasp"),
        Programmer("USBtinyISP", "usbtiny"),
    };
    return presets;
}

std::vector<Preset> PresetList(const std::vector<Preset>& userPresets)
{
    std::vector<Preset> list = userPresets;
    for (const Preset& builtIn : BuiltInPresets()) {
        if (FindPreset(userPresets, builtIn.name) == nullptr) {
            list.push_back(builtIn);
        }
    }
    return list;
}

const Preset* FindPreset(const std::vector<Preset>& list, std::string_view name)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [name](const Preset& preset) { return preset.name == name; });
    return found == list.end() ? nullptr : &*found;
}
