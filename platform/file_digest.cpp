#include "platform/file_digest.h"

#include "platform/sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

std::optional<FileDigest> DigestFile(const std::string& path)
{
    // Opened first and then looked at, so that what is read is what was
    // looked at; a pipe or device is never opened for reading.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status
    {
    };
    std::optional<FileDigest> digest;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        Sha256 hash;
        std::uint64_t size = 0;
        std::array<char, 65536> piece{};
        ssize_t got = 0;
        while ((got = read(fd, piece.data(), piece.size())) != 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                break;
            }
            hash.Update(std::string_view(piece.data(), static_cast<std::size_t>(got)));
            size += static_cast<std::uint64_t>(got);
        }
        if (got == 0) {
            digest = FileDigest{size, hash.FinalHex()};
        }
    }
    close(fd);
    return digest;
}
