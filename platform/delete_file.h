#pragma once

#include <string>

// Removes the file at `path`, as DeleteFile does: a folder of that name is
// left alone (std::remove would take an empty one). False when nothing was
// removed.
bool DeleteFile(const std::string& path);
