#include "platform/user_files.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// mkdir -p for the folders of `path`, which ends in '/'.
void MakeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

} // namespace

std::string FilesDirFor(const std::string& programDir, bool programDirWritable,
                        const char* xdgDataHome, const char* home)
{
    // A program installed under /usr is never written beside, not even by
    // an administrator who could.
    const bool installed = programDir.starts_with("/usr/");
    if (programDirWritable && !installed) {
        return programDir;
    }
    if (IsAbsolute(xdgDataHome)) {
        return std::string(xdgDataHome) + "/korvel/";
    }
    if (IsAbsolute(home)) {
        return std::string(home) + "/.local/share/korvel/";
    }
    return programDir;
}

std::string KeptFilesDir(const std::string& programDir)
{
    const std::string folder = programDir.empty() ? "." : programDir;
    const bool writable = ::access(folder.c_str(), W_OK) == 0;
    std::string dir =
        FilesDirFor(programDir, writable, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir != programDir) {
        MakeFolders(dir);
    }
    return dir;
}
