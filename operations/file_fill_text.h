#pragma once

#include <cstdint>
#include <optional>
#include <string>

// `value` with a comma between each group of three digits: "32,768".
std::string WithThousands(std::uint64_t value);

// A count of bytes in words: "1 byte", "28,672 bytes".
std::string ByteCountText(std::uint64_t count);

// How much of a memory a file fills: "1,234 of 32,768 bytes, 4%", the share
// rounded to whole percent ("<1%" for a little that rounds to none). Without
// a memory size (no part chosen, or a part without that memory): "1,234 bytes".
std::string FileFillText(std::uint64_t dataBytes, std::optional<std::uint64_t> memorySize);
