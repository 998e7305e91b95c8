#include "app/start_arguments.h"

#include "app/command_line_switch.h"

#include <algorithm>
#include <string_view>

namespace {

// Qt's own options that take the next argument as their value.
constexpr std::string_view kValueOptions[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",     "-display",
    "-style",    "-stylesheet",         "-session",       "-name",       "-title",
    "-geometry", "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon"};

bool TakesValue(std::string_view option)
{
    // Qt takes "--platform" as "-platform".
    if (option.starts_with("--")) {
        option.remove_prefix(1);
    }
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), option) !=
           std::end(kValueOptions);
}

} // namespace

std::string AbsolutePath(const std::string& path, const std::string& currentDir)
{
    if (path.starts_with('/')) {
        return path;
    }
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

std::vector<std::string> StartFiles(const std::vector<std::string>& arguments,
                                    const std::string& currentDir)
{
    std::vector<std::string> files;
    if (ArgumentsHaveSwitch(arguments, "-done")) {
        return files;
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
