/*
 * Reads a file once, feeding each piece to the SHA-256 and, if asked, to the kept bytes. The path
 * is examined with lstat, opened without following links, and the opened file compared with the
 * one examined. There are three outcomes: a fault, a digest, or neither when the file is over the
 * limit.
 */
#include "platform/hashed_file.h"

#include "platform/file_descriptor.h"
#include "platform/sha256.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// ELOOP is what open gives under O_NOFOLLOW when the last part of the path is a link, so a link
// found by lstat and one found by open get the same words.
std::string Reason(int error)
{
    return error == ELOOP ? "it is a symbolic link, and a backup holds only files of its own"
                          : FileReadReason(error);
}

// What keeps the file at `status` from being read, or the empty text.
std::string KindFault(const struct stat& status)
{
    return S_ISLNK(status.st_mode) ? Reason(ELOOP) : FileKindFault(status.st_mode);
}

} // namespace

HashedFile ReadHashedFile(const std::string& path, std::uint64_t largest, HashedBytes keep)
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
    // Not a fault: the caller sees the size with an empty digest. A file of exactly `largest`
    // bytes is still read.
    if (file.size > largest) {
        return file;
    }
    const FileDescriptor descriptor(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat opened
    {
    };
    if (descriptor.Get() < 0 || ::fstat(descriptor.Get(), &opened) != 0) {
        file.fault = Reason(errno);
        return file;
    }
    // Device and inode together identify a file, so a difference means the path named another file
    // by the time it was opened.
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        file.fault = "it was replaced while it was being read";
        return file;
    }
    Sha256 digest;
    std::uint64_t size = 0;
    const int error = ReadInPieces(descriptor.Get(), [&](std::string_view bytes) {
        digest.Update(bytes);
        size += bytes.size();
        if (keep == HashedBytes::Kept) {
            file.bytes += bytes;
        }
        // Stops after the first piece that passes the limit, so the size recorded below is then
        // the count read so far, enough to show that the file is over.
        return size <= largest;
    });
    if (error != 0) {
        file.fault = Reason(error);
        file.bytes.clear();
        return file;
    }
    // It may have changed size since it was looked at.
    file.size = size;
    if (file.size > largest) {
        file.bytes.clear();
        return file;
    }
    file.sha256 = digest.FinalHex();
    return file;
}
