/*
 * Reads a regular file into memory, checking its kind and size by path before opening it. The size
 * limit is applied again to each piece as ReadInPieces delivers it, so growth during the read
 * cannot exceed it. Every failure ends in a worded fault with no bytes.
 */
#include "platform/file_contents.h"

#include "platform/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileContents ReadFileContents(const std::string& path)
{
    FileContents contents;
    struct stat status
    {
    };
    // Looked at before opening: opening a pipe or device could block or
    // disturb it.
    if (::stat(path.c_str(), &status) != 0) {
        contents.fault = FileReadReason(errno);
        return contents;
    }
    if (contents.fault = FileKindFault(status.st_mode); !contents.fault.empty()) {
        return contents;
    }
    if (status.st_size > kLargestDataFile) {
        contents.fault = "it is too large: " + std::to_string(status.st_size) + " bytes";
        return contents;
    }
    // O_NONBLOCK keeps the open from waiting for a writer should the path have become a pipe since
    // the check.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        contents.fault = FileReadReason(errno);
        return contents;
    }
    contents.bytes.reserve(static_cast<std::size_t>(status.st_size));
    bool tooLarge = false;
    // Read to its end, whatever its size was: it may have grown since.
    const int error = ReadInPieces(file.Get(), [&](std::string_view piece) {
        // Tested before appending, so `bytes` never passes the limit; a file of exactly 67108864
        // bytes is still accepted.
        tooLarge =
            contents.bytes.size() + piece.size() > static_cast<std::size_t>(kLargestDataFile);
        if (!tooLarge) {
            contents.bytes += piece;
        }
        return !tooLarge;
    });
    // ReadInPieces returns 0 when the callback stops it, so only `tooLarge` tells that case from a
    // complete read. The partial bytes are cleared in both cases.
    if (error != 0 || tooLarge) {
        contents.fault = error != 0 ? FileReadReason(error) : "it is too large";
        contents.bytes.clear();
    }
    return contents;
}

bool FileHasContents(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}
