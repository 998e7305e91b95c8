#include "platform/serial_ports.h"

#include <algorithm>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr const char* kFixedPorts[] = {"/dev/ttyS0",    "/dev/ttyS1",    "/dev/ttyS2",
                                       "/dev/parport0", "/dev/parport1", "usb"};

// The full paths of the entries of `dir` that `take` accepts by name, sorted.
template <typename Take> std::vector<std::string> FolderEntries(const std::string& dir, Take take)
{
    std::vector<std::string> paths;
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) {
        return paths;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && take(name)) {
            paths.push_back(dir + "/" + std::string(name));
        }
    }
    ::closedir(folder);
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

std::vector<std::string> PresentSerialPorts(const std::string& deviceDir)
{
    return FolderEntries(deviceDir, [](std::string_view name) {
        return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
    });
}

std::vector<std::string> SerialPortLinks(const std::string& deviceDir)
{
    std::vector<std::string> links =
        FolderEntries(deviceDir + "/serial/by-id", [](std::string_view) { return true; });
    // A link whose device has gone (udev is slow to remove it, or a copy of
    // the folder) would offer a port that cannot be opened.
    std::erase_if(links, [](const std::string& link) {
        struct stat target
        {
        };
        return ::stat(link.c_str(), &target) != 0;
    });
    return links;
}

std::vector<std::string> FixedPorts()
{
    return {std::begin(kFixedPorts), std::end(kFixedPorts)};
}

std::vector<std::string> PortListEntries(const std::string& deviceDir)
{
    std::vector<std::string> entries(std::begin(kFixedPorts), std::end(kFixedPorts));
    const std::vector<std::string> devices = PresentSerialPorts(deviceDir);
    const std::vector<std::string> links = SerialPortLinks(deviceDir);
    entries.insert(entries.end(), devices.begin(), devices.end());
    entries.insert(entries.end(), links.begin(), links.end());
    return entries;
}
