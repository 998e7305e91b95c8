/*
 * Turns facts about access to a device into one line of advice, or into empty text when there is
 * nothing to say. Serial paths and USB nodes have separate functions, which share the filter on
 * printed text and the test of the group, while only the USB one falls back to a udev rule. Both
 * work from the DeviceAccess they are given; the overload that takes a list reads it for each
 * programmer in turn.
 */
#include "jobs/port_access_note.h"

namespace {

// A device that comes and goes with its board.
bool IsPluggedDevice(std::string_view path)
{
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name;
    // "/dev/ttyUSB0" gives "ttyUSB0".
    const std::string_view name = path.substr(path.rfind('/') + 1);
    return name.starts_with("ttyUSB") || name.starts_with("ttyACM") ||
           path.find("/serial/by-id/") != std::string_view::npos ||
           path.find("/serial/by-path/") != std::string_view::npos;
}

// The port as it may be printed to a terminal: a typed control character
// would otherwise act on the window (its title, its colours).
std::string Printable(std::string_view port)
{
    std::string text(port);
    for (char& c : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return text;
}

} // namespace

std::string PortAccessNote(std::string_view port, const DeviceAccess& access)
{
    if (!port.starts_with('/')) {
        return {};
    }
    const std::string shown = Printable(port);
    if (!access.exists) {
        return "Korvel: no device " + shown + " is present." +
               (IsPluggedDevice(port) ? " Is the board plugged in?" : "");
    }
    if (access.mayReadWrite) {
        return {};
    }
    // Joining root's group is no advice to give, nor is joining a group that
    // may not read and write the device either.
    if (access.groupMayReadWrite && !access.group.empty() && access.group != "root") {
        const std::string group = Printable(access.group);
        return "Korvel: you may not open " + shown + ": it belongs to the group " + group +
               ". Join it with 'sudo usermod -aG " + group + " $USER', then log in again.";
    }
    return "Korvel: you may not open " + shown + ": you need the right to read and write it.";
}

std::string UsbAccessNote(std::string_view name, std::string_view usbId, std::string_view node,
                          const DeviceAccess& access)
{
    // The substr calls below rely on this shape: "16c0:05dc" has 9 characters with the colon at
    // index 4. An id of another shape gets no note at all, not even the one about the group.
    if (!access.exists || access.mayReadWrite || usbId.size() != 9 || usbId[4] != ':') {
        return {};
    }
    const std::string shown =
        "the " + Printable(name) + " (" + Printable(usbId) + ") at " + Printable(node);
    if (access.groupMayReadWrite && !access.group.empty() && access.group != "root") {
        const std::string group = Printable(access.group);
        return "Korvel: you may not open " + shown + ": it belongs to the group " + group +
               ". Join it with 'sudo usermod -aG " + group + " $USER', then log in again.";
    }
    // "16c0:05dc" gives "16c0" here and "05dc" below, skipping the colon.
    const std::string vid(usbId.substr(0, 4));
    const std::string pid(usbId.substr(5, 4));
    return "Korvel: you may not open " + shown +
           ". Give yourself access with a udev rule: put 'SUBSYSTEM==\"usb\", "
           "ATTR{idVendor}==\"" +
           Printable(vid) + "\", ATTR{idProduct}==\"" + Printable(pid) +
           "\", TAG+=\"uaccess\"' into /etc/udev/rules.d/70-avr-programmer.rules, then plug "
           "it in again.";
}

std::string UsbAccessNote(const std::vector<PresentUsbProgrammer>& present)
{
    for (const PresentUsbProgrammer& programmer : present) {
        const std::string line =
            UsbAccessNote(programmer.name, programmer.usbId, programmer.deviceNode,
                          ReadDeviceAccess(programmer.deviceNode));
        // An empty line passes over a programmer that needs no note, so that it does not hide a
        // later one that does.
        if (!line.empty()) {
            return line;
        }
    }
    return {};
}
