#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A file opened by name with the framework's open flags. Open reports failure
// by its result; reads and writes on an open file throw CFileException.
class CFile
{
public:
    static constexpr unsigned modeRead = 0x0000;   // read-only; the file must exist
    static constexpr unsigned modeWrite = 0x0001;  // write-only
    static constexpr unsigned modeCreate = 0x1000; // create, or empty an existing file

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool Open(const std::string& fileName, unsigned flags);
    std::uint64_t GetLength() const;
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    std::size_t Read(void* buffer, std::size_t count);
    void Write(std::string_view bytes);
    // Closes the file, ignoring any error.
    void Abort();

private:
    [[noreturn]] void Fail(int error) const;

    int m_fd = -1;
    std::string m_fileName;
};
