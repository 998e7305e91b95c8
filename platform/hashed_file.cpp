#include "platform/hashed_file.h"

#include "platform/sha256.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = 64 * 1024;

std::string Reason(int error)
{
    switch (error) {
    case ENOENT:
        return "there is no such file";
    case EACCES:
        return "you may not read it";
    case ELOOP:
        return "it is a symbolic link, and a backup holds only files of its own";
    default:
        return std::strerror(error);
    }
}

// What keeps the file at `status` from being read, or the empty text.
std::string KindFault(const struct stat& status)
{
    if (S_ISLNK(status.st_mode)) {
        return Reason(ELOOP);
    }
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    return {};
}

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

HashedFile ReadHashedFile(const std::string& path, std::uint64_t largest)
{
    HashedFile file;
    struct stat named
    {
    };
    // Looked at before opening: opening a device or pipe could block or
    // disturb it.
    if (::lstat(path.c_str(), &named) != 0) {
        file.fault = Reason(errno);
        return file;
    }
    if (file.fault = KindFault(named); !file.fault.empty()) {
        return file;
    }
    file.size = static_cast<std::uint64_t>(named.st_size);
    if (file.size > largest) {
        return file;
    }
    const Descriptor descriptor(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat opened
    {
    };
    if (descriptor.Get() < 0 || ::fstat(descriptor.Get(), &opened) != 0) {
        file.fault = Reason(errno);
        return file;
    }
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        file.fault = "it was replaced while it was being read";
        return file;
    }
    Sha256 digest;
    std::array<char, kPiece> piece;
    while (file.bytes.size() <= largest) {
        const ssize_t got = ::read(descriptor.Get(), piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            file.fault = Reason(errno);
            file.bytes.clear();
            return file;
        }
        if (got == 0) {
            break;
        }
        const std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
        digest.Update(bytes);
        file.bytes += bytes;
    }
    // It may have changed size since it was looked at.
    file.size = file.bytes.size();
    if (file.size > largest) {
        file.bytes.clear();
        return file;
    }
    file.sha256 = digest.FinalHex();
    return file;
}
