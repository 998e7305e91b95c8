#pragma once

#include <string_view>
#include <vector>

// For Detect Part with no part chosen: avrdude needs a part to talk to the
// chip at all, and with -F any part that the programmer can reach reads the
// signature. Given the programming modes of the chosen programmer and of
// each part in list order (as avrdude.conf writes them, "PM_TPI | PM_ISP"),
// and whether each part can be read for a signature, returns the index of
// the first such part sharing a mode with the programmer; when the
// programmer names no modes, the first such part. -1 when none will do.
int StandInPart(std::string_view programmerModes, const std::vector<std::string_view>& partModes,
                const std::vector<bool>& hasSignature);
