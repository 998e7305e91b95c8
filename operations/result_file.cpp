#include "operations/result_file.h"

#include "operations/bit_codec.h"
#include "platform/file.h"

std::string ReadResultBits(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        return {};
    }
    const std::uint64_t size = file.GetLength();
    if (size == 0 || size > kLargestResultFile) {
        return {};
    }
    std::string bytes(size, '\0');
    // A file cut short since its size was taken gives the bytes it still has.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return ResultFileBits(bytes);
}
