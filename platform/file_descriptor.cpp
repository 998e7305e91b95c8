/*
 * Holds the descriptor owner and the read and write loops built on raw POSIX calls. Both loops
 * retry after an interrupting signal and return an errno value, with 0 for success, and
 * FileReadReason can put such a value into words.
 */
#include "platform/file_descriptor.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int FileDescriptor::Close()
{
    const int result = ::close(m_fd);
    // Cleared even when the close failed, so the destructor does not close a number that may by
    // then belong to another file.
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

int ReadInPieces(int fd, const std::function<bool(std::string_view)>& take)
{
    std::array<char, 65536> piece;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        // The end is tested first, so `take` never gets an empty piece. End of file and a refusal
        // by `take` both return 0; a caller that needs to tell them apart must note its own
        // refusal.
        if (got == 0 || !take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) {
            return 0;
        }
    }
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes sets no errno and would otherwise loop for ever, so it is reported as
        // a full disk.
        if (written <= 0) {
            return written == 0 ? ENOSPC : errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string FileReadReason(int error)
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

std::string FileKindFault(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(mode)) {
        return "it is not a regular file";
    }
    return {};
}
