#pragma once

#include <optional>
#include <string_view>

struct AvrdudeVersion
{
    int major = 0;
    int minor = 0;
};

// The version that avrdude names in its own output ("avrdude version 7.1,
// ..."), or nullopt when the text names none.
std::optional<AvrdudeVersion> ParseAvrdudeVersion(std::string_view output);

// Safemode, and its switch "-u", went away in avrdude 7.0: 7.x complains
// about it and 8.x refuses it. Only an older avrdude gets it. An unknown
// version counts as current.
bool TakesSafemodeSwitch(const std::optional<AvrdudeVersion>& version);
