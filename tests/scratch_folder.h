#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

// A fresh folder under /tmp for a test of plain files, removed with all it
// holds when the test ends.
class ScratchFolder
{
public:
    // `name` marks the folder's name, for whoever finds one left behind.
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern = "/tmp/korvel-" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

    // Removes the folder now; false when something in it could not go.
    bool Remove()
    {
        if (m_path.empty()) {
            return true;
        }
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
        m_path.clear();
        return !error;
    }

private:
    std::string m_path;
};

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
