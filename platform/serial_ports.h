#pragma once

#include <string>
#include <vector>

// The USB serial devices present in `deviceDir` (normally "/dev"): the
// ttyUSB* and ttyACM* entries, as full paths, sorted.
std::vector<std::string> PresentSerialPorts(const std::string& deviceDir);
