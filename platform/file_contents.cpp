#include "platform/file_contents.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error)
{
    switch (error) {
    case ENOENT:
        return "there is no such file";
    case EACCES:
        return "you may not read it";
    default:
        return std::strerror(error);
    }
}

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileContents ReadFileContents(const std::string& path)
{
    FileContents contents;
    struct stat status
    {
    };
    // Looked at before opening: opening a pipe or device could block or
    // disturb it.
    if (::stat(path.c_str(), &status) != 0) {
        contents.fault = Reason(errno);
        return contents;
    }
    if (S_ISDIR(status.st_mode)) {
        contents.fault = "it is a folder";
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.fault = "it is not a regular file";
        return contents;
    }
    if (status.st_size > kLargestDataFile) {
        contents.fault = "it is too large: " + std::to_string(status.st_size) + " bytes";
        return contents;
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        contents.fault = Reason(errno);
        return contents;
    }
    contents.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (true) {
        if (filled == contents.bytes.size()) {
            // It may have grown since: read on until its end.
            contents.bytes.resize(filled + 4096);
        }
        const ssize_t got =
            ::read(file.Get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            contents.fault = Reason(errno);
            contents.bytes.clear();
            return contents;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (filled > static_cast<std::size_t>(kLargestDataFile)) {
            contents.fault = "it is too large";
            contents.bytes.clear();
            return contents;
        }
    }
    contents.bytes.resize(filled);
    return contents;
}

bool FileHasContents(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}
