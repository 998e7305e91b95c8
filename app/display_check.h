#pragma once

#include <string>
#include <vector>

// What decides whether the window has a display to open on.
struct DisplayEnvironment
{
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
};

// The environment of this process, with a "-platform" among `arguments`
// (program path left out) taking the place of QT_QPA_PLATFORM, as Qt does.
DisplayEnvironment ReadDisplayEnvironment(const std::vector<std::string>& arguments);

// The one line for standard error when every window system Qt would try
// needs a display and none is named, so that Qt would abort; empty
// otherwise. Platforms that need no display (offscreen, minimal, ...) and
// names Qt must judge itself give no line.
std::string NoDisplayMessage(const DisplayEnvironment& environment);
