#pragma once

#include "settings/preset.h"

#include <string>
#include <string_view>
#include <vector>

// The user's presets file, "presets.ini": one "[preset]" section per preset,
// in list order, each line "key = value" with every value quoted, so that
// any name or value (blanks at its ends, '=', '"', '\', line ends, any byte)
// reads back exactly as it was written.

// The whole file for `presets` (built-in ones included, as the user saved
// them).
std::string FormatPresetFile(const std::vector<Preset>& presets);

struct PresetFileReading
{
    std::vector<Preset> presets; // empty on an error
    // Empty when the text was read whole; else what is wrong and on which
    // line, for a message to the user ("line 4: the value has no closing
    // quote").
    std::string error;
};

// The presets of a file's text. An empty text holds no presets and is no
// error. Never throws, whatever the text.
PresetFileReading ReadPresetFile(std::string_view text);
