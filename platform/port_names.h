#pragma once

#include "platform/usb_programmers.h"

#include <string>
#include <string_view>
#include <vector>

// One entry of the port list: `port` is what reaches avrdude's -P and the
// settings; `label` is what the list shows, the port followed by what the
// system knows of the device ("/dev/ttyACM0 — Arduino Uno (2341:0043)").
struct PortListEntry
{
    std::string port;
    std::string label;
};

// A USB programmer of avrdude.conf that is on the bus now.
struct PresentUsbProgrammer
{
    std::string name;       // the device's product name, else avrdude's programmer id
    std::string usbId;      // "16c0:05dc"
    std::string deviceNode; // "/dev/bus/usb/001/004", empty when unknown
};

// `text` with every control character (and DEL) shown as '?', so that a name
// a device reports can never act on a terminal or scramble a list.
std::string PrintableName(std::string_view text);

// What a USB device's folder in sysfs says of it: its product and maker (the
// maker left out when the product already names it) and its ids,
// "Arduino Uno, Arduino SA (2341:0043)". Empty for a folder without ids.
std::string UsbDeviceName(const std::string& usbDeviceDir);

// The name of the USB device that the terminal `ttyName` ("ttyACM0") belongs
// to, found from `sysfsRoot`/class/tty/`ttyName`/device upwards. Empty for a
// terminal that is no USB device.
std::string SerialDeviceName(const std::string& sysfsRoot, std::string_view ttyName);

// The devices in `sysfsRoot`/bus/usb/devices whose ids a programmer in
// `programmers` has, in folder order; their nodes lie in `deviceDir`/bus/usb.
std::vector<PresentUsbProgrammer>
PresentUsbProgrammers(const std::string& sysfsRoot, const std::string& deviceDir,
                      const std::vector<UsbProgrammerId>& programmers);

// Everything the port list offers, with what it shows: the fixed ports and
// "usb" as they are; each USB programmer present as "usb — <name> (<ids>)";
// the USB serial devices present and their by-id links (only those that lead
// to a character device), each named after its device.
std::vector<PortListEntry> NamedPortListEntries(const std::string& deviceDir,
                                                const std::string& sysfsRoot,
                                                const std::vector<UsbProgrammerId>& programmers);
