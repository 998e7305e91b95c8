/*
 * Turns what sysfs says about USB devices into the entries of the port list. A serial terminal is
 * resolved to its device folder and followed upwards until a folder with USB ids names it; USB
 * programmers are found the other way round, by matching the ids of the devices on the bus against
 * the known programmers. Both paths read small attribute files, where a missing file counts as
 * empty text, and pass the names through PrintableName. Everything is read afresh on each call; no
 * state is kept.
 */
#include "platform/port_names.h"

#include "platform/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kSeparator = " \u2014 ";
// A device is at most a few folders above its terminal: the interface, then
// the device (a USB serial converter's port adds one more).
constexpr int kLevelsUp = 4;

// The first line of a sysfs attribute file, without its line end.
std::string Attribute(const std::string& dir, const char* name)
{
    // A file that cannot be opened leaves `line` empty, so callers need no separate error check.
    std::ifstream file(dir + "/" + name);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? buffer : "";
}

std::string LinkTarget(const std::string& link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink writes no terminating zero, so the string is built from the returned length.
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows links, so a link whose device has gone fails here and counts as no device.
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string UsbId(const std::string& dir)
{
    const std::string vid = Attribute(dir, "idVendor");
    const std::string pid = Attribute(dir, "idProduct");
    // Both ids are needed. Lower case makes the result comparable with the "%04x:%04x" text in
    // PresentUsbProgrammers.
    return vid.empty() || pid.empty() ? std::string() : LowerCase(vid) + ":" + LowerCase(pid);
}

std::string Labelled(const std::string& port, const std::string& name)
{
    return name.empty() ? port : port + std::string(kSeparator) + name;
}

std::vector<std::string> SubFolders(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(folder);
    // readdir promises no order; sorting keeps the list stable between refills. The order is by
    // bytes, so "1-10" comes before "1-2".
    std::sort(names.begin(), names.end());
    return names;
}

std::string DeviceNode(const std::string& usbDeviceDir, const std::string& deviceDir)
{
    const int bus = std::atoi(Attribute(usbDeviceDir, "busnum").c_str());
    const int device = std::atoi(Attribute(usbDeviceDir, "devnum").c_str());
    // atoi gives 0 for a missing or unreadable number, which is refused here. The upper bound
    // keeps each part at three digits: bus 1 and device 4 give "/bus/usb/001/004".
    if (bus <= 0 || device <= 0 || bus > 999 || device > 999) {
        return {};
    }
    char node[32];
    std::snprintf(node, sizeof node, "/bus/usb/%03d/%03d", bus, device);
    return deviceDir + node;
}

} // namespace

std::string PrintableName(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

std::string UsbDeviceName(const std::string& usbDeviceDir)
{
    const std::string id = UsbId(usbDeviceDir);
    if (id.empty()) {
        return {};
    }
    const std::string product = PrintableName(Attribute(usbDeviceDir, "product"));
    const std::string maker = PrintableName(Attribute(usbDeviceDir, "manufacturer"));
    std::string name = product;
    // The maker is compared without regard to case: "Arduino Uno" by "Arduino" stays as it is,
    // while "Arduino SA" is not contained in it and is appended. With no product the maker stands
    // alone, and with neither only the ids are shown.
    if (!maker.empty() && LowerCase(product).find(LowerCase(maker)) == std::string::npos) {
        name += name.empty() ? maker : ", " + maker;
    }
    return name.empty() ? "(" + id + ")" : name + " (" + id + ")";
}

std::string SerialDeviceName(const std::string& sysfsRoot, std::string_view ttyName)
{
    // "device" is a symbolic link; only in the resolved path does the folder above mean the parent
    // device.
    std::string dir = RealPath(sysfsRoot + "/class/tty/" + std::string(ttyName) + "/device");
    for (int level = 0; !dir.empty() && level < kLevelsUp; ++level) {
        if (const std::string name = UsbDeviceName(dir); !name.empty()) {
            return name;
        }
        // Cuts the last folder: ".../1-2/1-2:1.0", an interface without ids, becomes ".../1-2",
        // the device that has them.
        dir = dir.substr(0, dir.rfind('/'));
    }
    return {};
}

std::vector<PresentUsbProgrammer>
PresentUsbProgrammers(const std::string& sysfsRoot, const std::string& deviceDir,
                      const std::vector<UsbProgrammerId>& programmers)
{
    std::vector<PresentUsbProgrammer> present;
    const std::string devices = sysfsRoot + "/bus/usb/devices";
    for (const std::string& entry : SubFolders(devices)) {
        const std::string dir = devices + "/" + entry;
        const std::string id = UsbId(dir);
        // The first programmer with these ids wins, so the order of `programmers` decides between
        // entries that share them. Two four-digit ids, the colon and the terminating zero take
        // exactly 10 bytes.
        const auto match = std::find_if(programmers.begin(), programmers.end(), [&](auto& p) {
            char text[10];
            std::snprintf(text, sizeof text, "%04x:%04x", p.vid, p.pid);
            return id == text;
        });
        // Interface folders such as "1-2:1.0" lie beside the devices and have no ids, so they drop
        // out here.
        if (id.empty() || match == programmers.end()) {
            continue;
        }
        std::string name = PrintableName(Attribute(dir, "product"));
        present.push_back({name.empty() ? match->id : name, id, DeviceNode(dir, deviceDir)});
    }
    return present;
}

std::vector<PortListEntry> NamedPortListEntries(const std::string& deviceDir,
                                                const std::string& sysfsRoot,
                                                const std::vector<UsbProgrammerId>& programmers)
{
    std::vector<PortListEntry> entries;
    for (const std::string& port : FixedPorts()) {
        entries.push_back({port, port});
    }
    for (const PresentUsbProgrammer& programmer :
         PresentUsbProgrammers(sysfsRoot, deviceDir, programmers)) {
        // The port is plain "usb" for each programmer found, so two of them differ only in their
        // labels.
        entries.push_back(
            {"usb", Labelled("usb", programmer.name + " (" + programmer.usbId + ")")});
    }
    for (const std::string& port : PresentSerialPorts(deviceDir)) {
        const std::string name = port.substr(port.rfind('/') + 1);
        // Only the label is made printable; the port keeps its exact bytes, because it has to open
        // the device.
        entries.push_back({port, Labelled(PrintableName(port), SerialDeviceName(sysfsRoot, name))});
    }
    for (const std::string& link : SerialPortLinks(deviceDir)) {
        if (!IsCharacterDevice(link)) {
            continue;
        }
        // udev's links lead straight to the terminal: "../../ttyACM0".
        const std::string target = LinkTarget(link);
        // A target without a slash is taken whole: rfind gives npos, and npos + 1 wraps to 0. An
        // empty target gives an empty name.
        const std::string name = target.substr(target.rfind('/') + 1);
        entries.push_back({link, Labelled(PrintableName(link), SerialDeviceName(sysfsRoot, name))});
    }
    return entries;
}
