#pragma once

#include <optional>
#include <string>
#include <vector>

// The files a start names ("korvel FILE..."): its arguments that are no
// option, each made absolute against `currentDir`, in order. Options start
// with '-' ("-done", Qt's own); the value after a Qt option that takes one
// ("-platform offscreen") is no file either, and after "--" every argument is
// a file. A job's notice ("-done", as the switch test finds it) names no
// file, and neither does a preset's option and its name ("--preset NAME").
// `arguments` leaves out the program path.
std::vector<std::string> StartFiles(const std::vector<std::string>& arguments,
                                    const std::string& currentDir);

// `path` as an absolute path: as it is when it starts with '/', else below
// `currentDir`, with any leading "./" dropped.
std::string AbsolutePath(const std::string& path, const std::string& currentDir);

// The preset a start names with "--preset NAME" or "--preset=NAME" (before
// any "--"; the last one counts when several do).
struct StartPreset
{
    std::optional<std::string> name;
    // "--preset" as the last argument, or with an empty name.
    bool nameMissing = false;

    bool operator==(const StartPreset&) const = default;
};
StartPreset StartPresetOf(const std::vector<std::string>& arguments);

// What a start says on standard error when no preset is named `name`:
// that line, and the names there are, one a line. Control bytes in any name
// are written as \xHH, so that no name can play tricks on the terminal.
std::string NoPresetMessage(const std::string& name, const std::vector<std::string>& presetNames);
