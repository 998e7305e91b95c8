#pragma once

#include "platform/device_access.h"
#include "platform/port_names.h"

#include <string>
#include <string_view>
#include <vector>

// The one line the command window shows above avrdude's output when the port
// is a device path that cannot be used: one that is not there, or one this
// user may not both read and write, with the group to join. Empty for a
// usable path and for ports that are no path ("usb", "net:host:port").
std::string PortAccessNote(std::string_view port, const DeviceAccess& access);

// The line for a job on port "usb" when this user may not open the device
// node of the programmer found on the bus (`name`, `usbId` "16c0:05dc",
// `node` under /dev/bus/usb): the group to join where its group may read and
// write it, else the udev rule that gives the user at the desktop access.
// Empty when it may be opened.
std::string UsbAccessNote(std::string_view name, std::string_view usbId, std::string_view node,
                          const DeviceAccess& access);

// UsbAccessNote for the first of `present` (the chosen programmer found on
// the bus) whose node this user may not open; empty when there is none.
std::string UsbAccessNote(const std::vector<PresentUsbProgrammer>& present);
