#pragma once

#include <string>
#include <vector>

// The USB serial devices present in `deviceDir` (normally "/dev"): the
// ttyUSB* and ttyACM* entries, as full paths, sorted.
std::vector<std::string> PresentSerialPorts(const std::string& deviceDir);

// The links in `deviceDir`/serial/by-id whose device is present, as full
// paths, sorted. Their names are the ones users recognise: maker, product and
// serial number.
std::vector<std::string> SerialPortLinks(const std::string& deviceDir);

// The ports always offered: the serial and parallel ports, then "usb".
std::vector<std::string> FixedPorts();

// Everything the port list offers, in the order it is added: the fixed ports,
// "usb", the USB serial devices present now, then their by-id links.
std::vector<std::string> PortListEntries(const std::string& deviceDir);
