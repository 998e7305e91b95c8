/*
 * Gathers a device file's existence, access rights and owning group from the system's calls.
 */
#include "platform/device_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

DeviceAccess ReadDeviceAccess(const std::string& path)
{
    DeviceAccess access;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        return access;
    }
    access.exists = true;
    access.mayReadWrite = ::access(path.c_str(), R_OK | W_OK) == 0;
    // Both bits must be set: mode 0660 counts, 0640 does not.
    access.groupMayReadWrite = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    const group* owner = ::getgrgid(info.st_gid);
    access.group = owner != nullptr ? owner->gr_name : std::to_string(info.st_gid);
    return access;
}
