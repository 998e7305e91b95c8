#pragma once

#include <string_view>

// Whether a programmer of avrdude.conf talks to a bootloader on the chip
// rather than to the chip itself: a bootloader reads lock and fuse bits as
// it pleases (often as 0x00) and cannot write them. `progModes` is the
// value of its "prog_modes" entry ("PM_SPM", "PM_TPI | PM_ISP"), empty in
// files from before avrdude 7, where its `type` alone tells.
bool IsBootloaderProgrammer(std::string_view type, std::string_view progModes);
