#pragma once

#include "settings/preset.h"

#include <string>
#include <vector>

// Where the user's presets live: "$XDG_CONFIG_HOME/korvel/presets.ini", or
// "$HOME/.config/korvel/presets.ini" when XDG_CONFIG_HOME is unset, empty or
// not absolute.
std::string PresetFilePath();

// The user's presets file on disk. Plain POSIX, so that the program can
// check "--preset NAME" before it loads any window code.
class PresetStore
{
public:
    explicit PresetStore(std::string path = PresetFilePath());

    const std::string& Path() const { return m_path; }

    struct Loaded
    {
        std::vector<Preset> presets; // the user's; none when the file is missing or broken
        // Set when the file exists but cannot be read or parsed: it has been
        // renamed aside to `setAsideAs` ("presets.ini.broken-20261218-064500")
        // and `error` says why, for one message to the user.
        std::string error;
        std::string setAsideAs;
    };

    // Reads the file. A missing file is no error. A broken one is kept, as
    // it is, under a new name beside it, so that nothing of it is lost and
    // the next save does not overwrite it.
    Loaded Load() const;

    // Reads the file as Load does, but changes nothing on disk: a broken
    // file stays where it is (`error` says why, `setAsideAs` stays empty).
    // For a look at the presets before any window opens.
    Loaded Peek() const;

    // Writes `presets` whole to a temporary file beside the file, flushes it
    // to disk and renames it over the file, making the folder when missing:
    // a crash or a full disk leaves the old file or the new one, never half
    // of one. Empty on success, else what failed ("No space left on
    // device"); the old file is then untouched.
    std::string Save(const std::vector<Preset>& presets) const;

private:
    Loaded Read(bool setBrokenAside) const;

    std::string m_path;
};
