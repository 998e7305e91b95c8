/*
 * Finds the running executable through Linux's /proc/self/exe link.
 */
#include "platform/program_path.h"

#include <climits>
#include <unistd.h>

std::string ExecutablePath()
{
    char buffer[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return {};
    }
    // readlink does not terminate its result, so the length sets the end.
    return std::string(buffer, static_cast<std::size_t>(length));
}
