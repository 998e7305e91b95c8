#include "platform/whole_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Reason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string WriteFileWhole(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // In the same folder, so that the rename never crosses a file system;
    // made anew (never an old file taken over), with the mode the user's
    // umask gives an ordinary new file.
    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(getpid()) + "." +
                    std::to_string(++counter) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Reason("cannot create a file in the folder", errno);
    }
    std::string fault;
    if (!WriteAll(fd, bytes)) {
        fault = Reason("cannot write", errno);
    } else if (fsync(fd) != 0) {
        fault = Reason("cannot write", errno);
    }
    if (close(fd) != 0 && fault.empty()) {
        fault = Reason("cannot write", errno);
    }
    if (fault.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        fault = Reason("cannot rename the new file", errno);
    }
    if (!fault.empty()) {
        unlink(temporary.c_str());
        return fault;
    }
    // The rename itself reaches the disk with the folder. Some file systems
    // cannot sync a folder; the rename stands there all the same.
    const int folderFd =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return fault;
}
