#include "app/display_check.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The platform names of a Qt platform text: a list separated by ';' (tried in
// turn), each name optionally followed by ':' and its own arguments.
std::vector<std::string_view> PlatformNames(std::string_view platforms)
{
    std::vector<std::string_view> names;
    while (true) {
        const std::size_t end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        names.push_back(entry.substr(0, entry.find(':')));
        if (end == std::string_view::npos) {
            return names;
        }
        platforms.remove_prefix(end + 1);
    }
}

bool NeedsDisplay(std::string_view name)
{
    return name == "xcb" || name.starts_with("wayland");
}

} // namespace

DisplayEnvironment ReadDisplayEnvironment(const std::vector<std::string>& arguments)
{
    DisplayEnvironment environment{Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"),
                                   Variable("WAYLAND_DISPLAY")};
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform") {
            environment.qpaPlatform = arguments[i + 1];
        }
    }
    return environment;
}

std::string NoDisplayMessage(const DisplayEnvironment& environment)
{
    if (!environment.display.empty() || !environment.waylandDisplay.empty()) {
        return {};
    }
    // Unset, the system's default applies: X or Wayland on a Linux desktop.
    if (!environment.qpaPlatform.empty()) {
        for (const std::string_view name : PlatformNames(environment.qpaPlatform)) {
            if (!NeedsDisplay(name)) {
                return {};
            }
        }
    }
    return "korvel: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window "
           "cannot open";
}
