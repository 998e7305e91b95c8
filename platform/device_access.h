#pragma once

#include <string>

// What the system says about a device file and this user.
struct DeviceAccess
{
    bool exists = false;
    // This user may open it for reading and writing.
    bool mayReadWrite = false;
    // Its owning group may read and write it, so joining that group helps.
    bool groupMayReadWrite = false;
    // The owning group's name, or its number when it has none.
    std::string group;
};

// The facts for `path` (links followed). A path that does not exist gives
// exists == false and nothing else.
DeviceAccess ReadDeviceAccess(const std::string& path);
