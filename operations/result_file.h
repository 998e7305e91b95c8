#pragma once

#include <string>

// The bit text of a result file that avrdude wrote in its raw format: 1 to
// 1024 bytes. A file that cannot be opened, an empty one and a larger one
// give the empty text. A read error after opening throws CFileException.
std::string ReadResultBits(const std::string& path);
