#pragma once

#include <string>

// The string resource of the given number, or the empty text.
std::string LoadResourceString(int id);
