#pragma once

#include "settings/preset.h"

#include <string_view>
#include <vector>

// The presets that come with Korvel, in list order, each with builtIn set:
// "Arduino Uno", "Arduino Nano (old bootloader)", "Arduino Mega 2560",
// "USBasp" and "USBtinyISP".
const std::vector<Preset>& BuiltInPresets();

// The preset list as shown: the user's presets in their order, then every
// built-in whose name no user preset has (a built-in saved under its own
// name is the user's from then on).
std::vector<Preset> PresetList(const std::vector<Preset>& userPresets);

// The preset of `list` named exactly `name`, or nullptr.
const Preset* FindPreset(const std::vector<Preset>& list, std::string_view name);
