#pragma once

#include "scratch_folder.h"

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
        if (m_folder.Made()) {
            std::filesystem::create_directory(m_path / "avr");
        }
    }

    // The include folder, with its trailing '/'.
    std::string Path() const { return m_path.string() + "/"; }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_path / "avr" / name, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& name) const { std::filesystem::remove(m_path / "avr" / name); }

private:
    ScratchFolder m_folder{"headers"};
    std::filesystem::path m_path = m_folder.Path();
};
