#pragma once

#include <optional>
#include <string>
#include <string_view>

// The questions and messages of the Setup page's presets.

// Before a save under a name that the list already has.
std::string PresetReplaceQuestion(std::string_view name);
// Before a delete.
std::string PresetDeleteQuestion(std::string_view name);
// A save or delete that could not write the presets file `path`: `error`
// says why.
std::string PresetSaveError(std::string_view path, std::string_view error);
// At start, when the presets file `path` could not be read: `error` says why,
// and it was kept as `setAsideAs` (empty when it could not be kept apart).
std::string PresetFileWarning(std::string_view path, std::string_view error,
                              std::string_view setAsideAs);

// What a chosen preset names that cannot be chosen here.
struct PresetMisses
{
    std::optional<std::string> part;       // not in avrdude.conf
    std::optional<std::string> programmer; // not in avrdude.conf
    std::optional<std::string> fileFormat; // none of the file formats

    bool Any() const { return part || programmer || fileFormat; }
};

// One message naming every miss of the preset `name`.
std::string PresetMissesMessage(std::string_view name, const PresetMisses& misses);
