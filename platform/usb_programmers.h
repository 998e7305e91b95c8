#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A programmer of avrdude.conf that is found on the USB bus by its ids.
struct UsbProgrammerId
{
    std::string id; // avrdude's programmer id, "usbasp"
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
};

// The "usbvid" and "usbpid" values of the programmer definitions in
// avrdude.conf's text, one record per product id (a definition may list
// several), in file order. A definition that names a parent takes the ids it
// does not give from that parent. Values that are no 16-bit number are left
// out.
std::vector<UsbProgrammerId> ScanUsbProgrammerIds(std::string_view fileText);
