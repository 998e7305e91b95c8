#pragma once

#include "platform/device_access.h"

#include <string>
#include <string_view>

// The one line the command window shows above avrdude's output when the port
// is a device path that cannot be used: one that is not there, or one this
// user may not both read and write, with the group to join. Empty for a
// usable path and for ports that are no path ("usb", "net:host:port").
std::string PortAccessNote(std::string_view port, const DeviceAccess& access);
