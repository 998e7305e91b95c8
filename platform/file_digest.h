#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A file's size and SHA-256, read in pieces so that a large file is never
// held whole.
struct FileDigest
{
    std::uint64_t size = 0;
    std::string sha256; // 64 lower-case hex digits
};

// The digest of the regular file at `path` (through links), or nullopt when
// there is no such file or it cannot be read to its end.
std::optional<FileDigest> DigestFile(const std::string& path);
