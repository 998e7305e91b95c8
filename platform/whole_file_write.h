#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the file at `path`, whole or not at all: into a new
// temporary file beside it, flushed to the disk, then renamed over `path`.
// A crash or a full disk leaves the old file (or none), never half a new
// one. Returns empty on success, else the reason in words.
std::string WriteFileWhole(const std::string& path, std::string_view bytes);
