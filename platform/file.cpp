/*
 * Wraps a POSIX descriptor, where -1 means closed. Open reports failure by its result and leaves
 * the object closed, while GetLength, Read and Write go through Fail, which throws with the name
 * stored by the last successful Open. Open and the destructor both start from Abort, so one object
 * can be reused for several files in turn.
 */
#include "platform/file.h"

#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const std::string& fileName, unsigned flags)
{
    Abort();
    int mode = O_RDONLY;
    if ((flags & modeWrite) != 0) {
        mode = O_WRONLY;
        // modeCreate counts only together with modeWrite; without it the file is opened read-only
        // and must exist.
        if ((flags & modeCreate) != 0) {
            mode |= O_CREAT | O_TRUNC;
        }
    }
    const int fd = ::open(fileName.c_str(), mode | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info
    {
    };
    // A folder can be opened read-only without error, so it has to be refused here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_fileName = fileName;
    return true;
}

std::uint64_t CFile::GetLength() const
{
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) != 0) {
        Fail(errno);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    // One read may give less than asked: for 100 bytes, a first read of 60 makes the next one ask
    // for 40 at offset 60. A total below `count` therefore means the end was reached.
    while (total < count) {
        const ssize_t got = ::read(m_fd, bytes + total, count - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void CFile::Write(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a repeated Abort harmless; otherwise a second close could hit a number reused by
        // another open file.
        m_fd = -1;
    }
}

void CFile::Fail(int error) const
{
    throw CFileException(m_fileName, std::strerror(error));
}
