/*
 * Looks for a switch as plain text in a command line. RememberCommandLine must run first, because
 * CommandLineHasSwitch searches only the arguments it kept; the two other tests work on whatever
 * they are given.
 */
#include "app/command_line_switch.h"

namespace {

std::vector<std::string>& KeptArguments()
{
    // Made on first use, so it exists whenever it is first called.
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

const std::vector<std::string>& RememberedArguments()
{
    return KeptArguments();
}

bool ArgumentsHaveSwitch(const std::vector<std::string>& arguments, std::string_view sw)
{
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            joined += ' ';
        }
        joined += arguments[i];
    }
    if (joined.find('.') != std::string::npos) {
        return false;
    }
    // A plain substring search: "/s" is also found within "/start".
    return joined.find(sw) != std::string::npos;
}

bool WindowsCommandLineHasSwitch(std::string_view commandLine, std::string_view sw)
{
    constexpr std::string_view extension = ".exe";
    // For "a.exe b.hex" the last dot opens ".hex", so the test fails whatever switch is present.
    const std::size_t dot = commandLine.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    if (commandLine.substr(dot, extension.size()) != extension) {
        return false;
    }
    const std::string_view rest = commandLine.substr(dot + extension.size());
    return rest.find(sw) != std::string_view::npos;
}

void RememberCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string>& arguments = KeptArguments();
    // A second call replaces the arguments and does not add to them.
    arguments.clear();
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
}

int CommandLineHasSwitch(std::string_view sw)
{
    return ArgumentsHaveSwitch(RememberedArguments(), sw) ? 1 : 0;
}
