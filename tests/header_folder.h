#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of avr-libc-like headers for a test, removed at the end: files
// are written into its avr/ folder.
class HeaderFolder
{
public:
    HeaderFolder()
    {
        char pattern[] = "/tmp/korvel-headers-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            m_path = pattern;
            std::filesystem::create_directory(m_path / "avr");
        }
    }
    ~HeaderFolder()
    {
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path);
        }
    }
    HeaderFolder(const HeaderFolder&) = delete;
    HeaderFolder& operator=(const HeaderFolder&) = delete;

    // The include folder, with its trailing '/'.
    std::string Path() const { return m_path.string() + "/"; }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_path / "avr" / name, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& name) const { std::filesystem::remove(m_path / "avr" / name); }

private:
    std::filesystem::path m_path;
};
