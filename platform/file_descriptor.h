#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int Get() const { return m_fd; }
    // Closes now, so that a failing close is seen; the errno, or 0.
    int Close();

private:
    int m_fd;
};

// Reads `fd` to its end in pieces, each handed to `take` as it comes, until
// `take` returns false. The errno that stopped the reading, or 0.
int ReadInPieces(int fd, const std::function<bool(std::string_view)>& take);

// Writes all of `bytes` to `fd`; the errno that stopped it (ENOSPC when
// nothing more would go), or 0.
int WriteAll(int fd, std::string_view bytes);

// Why a file could not be looked at or read, in words, for `error`.
std::string FileReadReason(int error);

// Why a file of `mode` (a stat's st_mode) is no file to read, or the empty
// text for a regular file.
std::string FileKindFault(mode_t mode);
