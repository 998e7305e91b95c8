#include "platform/serial_ports.h"

#include <algorithm>
#include <dirent.h>
#include <string_view>

std::vector<std::string> PresentSerialPorts(const std::string& deviceDir)
{
    std::vector<std::string> ports;
    DIR* dir = ::opendir(deviceDir.c_str());
    if (dir == nullptr) {
        return ports;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) {
            ports.push_back(deviceDir + "/" + std::string(name));
        }
    }
    ::closedir(dir);
    std::sort(ports.begin(), ports.end());
    return ports;
}
