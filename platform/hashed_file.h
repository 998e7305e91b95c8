#pragma once

#include <cstdint>
#include <string>

// A file and its SHA-256, or why it cannot be had.
struct HashedFile
{
    // Empty when the file could be looked at; else the reason, in words.
    std::string fault;
    std::uint64_t size = 0; // its size in bytes
    // Its bytes (unless dropped) and their digest (64 lower-case hex
    // digits); both empty when it was larger than asked for.
    std::string bytes;
    std::string sha256;
};

// Whether ReadHashedFile keeps the bytes it reads or only their size and
// digest.
enum class HashedBytes
{
    Kept,
    Dropped
};

// Reads the regular file at `path` in pieces, each fed to the digest as it
// comes. Never through a symbolic link (a file of a backup is the folder's
// own), and never a folder, device or pipe, which are not opened at all. A
// file of more than `largest` bytes is not read: its size says enough.
HashedFile ReadHashedFile(const std::string& path, std::uint64_t largest,
                          HashedBytes keep = HashedBytes::Kept);
