/*
 * Walks a start's arguments once for the files to open and once for the preset to choose. Both
 * walks measure a preset option with PresetWords, so they agree on which arguments belong to it,
 * and both stop looking for options at a "--" that is not itself a preset's name. StartFiles drops
 * the preset's words first and only then looks for switches and files.
 */
#include "app/start_arguments.h"

#include "app/command_line_switch.h"
#include "catalogue/text_helpers.h"

#include <algorithm>
#include <string_view>

namespace {

// Qt's own options that take the next argument as their value.
constexpr std::string_view kValueOptions[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",     "-display",
    "-style",    "-stylesheet",         "-session",       "-name",       "-title",
    "-geometry", "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon"};

constexpr std::string_view kPresetOption = "--preset";

// How many arguments from `at` a preset's option takes: 0 when it is none.
std::size_t PresetWords(const std::vector<std::string>& arguments, std::size_t at)
{
    // "--preset Uno" takes 2, "--preset=Uno" takes 1 and "--presets" takes 0. As the last argument
    // "--preset" takes 1, which StartPresetOf reads as a missing name.
    const std::string_view argument = arguments[at];
    if (argument == kPresetOption) {
        return at + 1 < arguments.size() ? 2 : 1;
    }
    // The bare option has returned above, so an argument that starts with it is longer and index 8
    // exists.
    return argument.starts_with(kPresetOption) && argument[kPresetOption.size()] == '=' ? 1 : 0;
}

// The arguments without any preset's option and its name.
std::vector<std::string> WithoutPreset(const std::vector<std::string>& arguments)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The mark is copied along with what follows it, since StartFiles still has to see it.
        if (arguments[i] == "--") {
            rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.end());
            break;
        }
        const std::size_t words = PresetWords(arguments, i);
        if (words == 0) {
            rest.push_back(arguments[i]);
        }
        // The loop adds one itself, so two words move i on by 1 here.
        i += words > 0 ? words - 1 : 0;
    }
    return rest;
}

std::string Printable(std::string_view text)
{
    std::string printable;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte above 0x7f would be negative and be escaped as if
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            printable += "\\x";
            AppendHexByte(printable, byte);
        } else {
            printable += c;
        }
    }
    return printable;
}

bool TakesValue(std::string_view option)
{
    // Qt takes "--platform" as "-platform".
    if (option.starts_with("--")) {
        option.remove_prefix(1);
    }
    // Only a whole match counts: "-style=fusion" holds its value already, so the argument after it
    // is not skipped.
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), option) !=
           std::end(kValueOptions);
}

} // namespace

std::string AbsolutePath(const std::string& path, const std::string& currentDir)
{
    if (path.starts_with('/')) {
        return path;
    }
    // "./a.hex" in "/home" becomes "/home/a.hex"; a leading "../" is kept as it is.
    std::string_view relative = path;
    while (relative.starts_with("./")) {
        relative.remove_prefix(2);
    }
    std::string absolute = currentDir;
    if (!absolute.ends_with('/')) {
        absolute += '/';
    }
    return absolute.append(relative);
}

std::vector<std::string> StartFiles(const std::vector<std::string>& startArguments,
                                    const std::string& currentDir)
{
    // A preset's name is no file, and no switch either.
    const std::vector<std::string> arguments = WithoutPreset(startArguments);
    std::vector<std::string> files;
    // Looked for once the preset is gone, so that a preset named "-done" does not empty the list
    // of files.
    if (ArgumentsHaveSwitch(arguments, "-done")) {
        return files;
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" even "-x" is a file. A lone "-" and an empty argument come in here too, and
        // are dropped.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            if (!argument.empty() && argument != "-") {
                files.push_back(AbsolutePath(argument, currentDir));
            }
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (TakesValue(argument)) {
            ++i;
        }
    }
    return files;
}

StartPreset StartPresetOf(const std::vector<std::string>& arguments)
{
    StartPreset preset;
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        const std::size_t words = PresetWords(arguments, i);
        if (words == 0) {
            continue;
        }
        const std::string name = words == 2 ? arguments[i + 1]
                                 : arguments[i] == kPresetOption
                                     ? std::string()
                                     : arguments[i].substr(kPresetOption.size() + 1);
        // Both fields are written for each option, so the last one wins: "--preset=A --preset="
        // ends with no name and nameMissing true.
        preset.nameMissing = name.empty();
        preset.name = name.empty() ? std::nullopt : std::optional(name);
        i += words - 1;
    }
    return preset;
}

std::string NoPresetMessage(const std::string& name, const std::vector<std::string>& presetNames)
{
    std::string message = "korvel: no preset named \"" + Printable(name) + "\"\n";
    if (!presetNames.empty()) {
        message += "korvel: the presets are:\n";
    }
    // A line break inside a name is escaped, so each preset keeps to one line.
    for (const std::string& preset : presetNames) {
        message += "  " + Printable(preset) + '\n';
    }
    return message;
}
