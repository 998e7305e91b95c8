#pragma once

#include <string>

// The whole of a file, or why it cannot be had.
struct FileContents
{
    // Empty when `bytes` holds the file; else the reason, in words.
    std::string fault;
    std::string bytes;
};

// The largest file read whole: far beyond any AVR memory's image.
inline constexpr long long kLargestDataFile = 64LL << 20;

// Reads the regular file at `path` whole. A missing path, a folder, any other
// kind of file (a device or pipe is never opened for reading), a file that
// cannot be read or one larger than kLargestDataFile gives a fault.
FileContents ReadFileContents(const std::string& path);

// Whether `path` names a regular file (through links) of one byte or more.
bool FileHasContents(const std::string& path);
