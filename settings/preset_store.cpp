/*
 * Finds, reads and replaces the user's presets file. Load and Peek share one reader, Read, whose
 * flag decides whether a file that fails to read or parse is renamed out of the way; the bytes are
 * gathered in pieces and parsed by ReadPresetFile as one text. Save makes the folder first, then
 * hands the formatted text to WriteFileWhole. The helpers pass failures up as errno numbers, 0
 * meaning success, and ErrorText turns them into the text the caller gets.
 */
#include "settings/preset_store.h"

#include "catalogue/text_helpers.h"
#include "platform/file_descriptor.h"
#include "platform/whole_file_write.h"
#include "settings/preset_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFileInFolder = "/korvel/presets.ini";

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

std::string ErrorText(int error)
{
    return std::strerror(error);
}

// "presets.ini" gives ".", "/presets.ini" gives "/" and "/a/presets.ini" gives "/a".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with mode 0700; the errno of the first folder that could not be
// made, or 0.
int MakeFolders(const std::string& folder)
{
    struct stat status
    {
    };
    if (::stat(folder.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    }
    // The search starts at 1 to skip the root's slash. For "/a/b" the first pass makes "/a"; the
    // second finds no further slash, so substr takes the whole of "/a/b" and the loop ends. EEXIST
    // is passed over because the upper folders usually exist already.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) {
            return 0;
        }
    }
}

// "-YYYYMMDD-HHMMSS" for now, in local time.
std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return TimeText(local, "%Y%m%d-%H%M%S");
}

// Renames `path` to a name beside it that nothing has yet; the errno, or 0.
int RenameAside(const std::string& path, std::string& newPath)
{
    const std::string base = path + ".broken-" + TimeStamp();
    for (int count = 1; count < 1000; ++count) {
        const std::string candidate = count == 1 ? base : base + '-' + std::to_string(count);
        // Never over another file set aside.
        struct stat status
        {
        };
        // lstat rather than stat, so that a dangling link also counts as a taken name; rename
        // would silently replace it.
        if (::lstat(candidate.c_str(), &status) == 0) {
            continue;
        }
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            return errno;
        }
        newPath = candidate;
        return 0;
    }
    return EEXIST;
}

} // namespace

std::string PresetFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(config)) {
        return config + std::string(kFileInFolder);
    }
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home)) {
        const passwd* user = ::getpwuid(::getuid());
        // With no usable home at all the path becomes "/.config/korvel/presets.ini".
        home = user != nullptr && IsAbsolute(user->pw_dir) ? user->pw_dir : "";
    }
    return home + std::string("/.config") + kFileInFolder;
}

PresetStore::PresetStore(std::string path) : m_path(std::move(path)) {}

PresetStore::Loaded PresetStore::Load() const
{
    return Read(true);
}

PresetStore::Loaded PresetStore::Peek() const
{
    return Read(false);
}

PresetStore::Loaded PresetStore::Read(bool setBrokenAside) const
{
    Loaded loaded;
    const FileDescriptor fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    // errno is tested straight after the open, before another call can change it. Any other
    // failure goes on to the error branch below.
    if (fd.Get() < 0 && errno == ENOENT) {
        return loaded;
    }
    std::string text;
    struct stat status
    {
    };
    if (fd.Get() < 0) {
        loaded.error = ErrorText(errno);
    } else if (::fstat(fd.Get(), &status) == 0 && S_ISDIR(status.st_mode)) {
        loaded.error = ErrorText(EISDIR);
    } else if (const int error = ReadInPieces(fd.Get(), [&text](std::string_view piece) {
                   text += piece;
                   return true;
               })) {
        loaded.error = ErrorText(error);
    } else {
        PresetFileReading reading = ReadPresetFile(text);
        loaded.presets = std::move(reading.presets);
        loaded.error = std::move(reading.error);
    }
    if (loaded.error.empty() || !setBrokenAside) {
        return loaded;
    }
    // Every kind of error comes this way, a refused open included. RenameAside fills setAsideAs
    // only after a successful rename, so on failure it stays empty and the message carries both
    // reasons.
    if (const int error = RenameAside(m_path, loaded.setAsideAs)) {
        loaded.error += "; it could not be renamed aside: " + ErrorText(error);
    }
    return loaded;
}

std::string PresetStore::Save(const std::vector<Preset>& presets) const
{
    const std::string folder = FolderOf(m_path);
    if (const int error = MakeFolders(folder)) {
        return ErrorText(error);
    }
    // Private: presets may hold a programmer's port or a user's paths.
    const WholeFileFault fault =
        WriteFileWhole(m_path, FormatPresetFile(presets), WholeFileMode{0600, true});
    return fault.error != 0 ? ErrorText(fault.error) : std::string();
}
