#pragma once

#include <string>

// Full path of the running executable, or the empty text when the system
// cannot tell it.
std::string ExecutablePath();
