#include "settings/preset_store.h"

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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int Get() const { return m_fd; }
    // Closes now, so that a failing close is seen; the errno, or 0.
    int Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The whole of an open file, or the errno that stopped reading it.
int ReadAll(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

int WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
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

int SyncFolder(const std::string& folder)
{
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return errno;
    }
    // Some file systems cannot sync a folder; the rename stands there anyway.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        return errno;
    }
    return 0;
}

// "-YYYYMMDD-HHMMSS" for now, in local time.
std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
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
    Descriptor fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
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
    } else if (const int error = ReadAll(fd.Get(), text)) {
        loaded.error = ErrorText(error);
    } else {
        PresetFileReading reading = ReadPresetFile(text);
        loaded.presets = std::move(reading.presets);
        loaded.error = std::move(reading.error);
    }
    if (loaded.error.empty() || !setBrokenAside) {
        return loaded;
    }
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
    std::string temporary = m_path + ".new-XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return ErrorText(errno);
    }
    int error = ::fchmod(fd.Get(), 0600) != 0 ? errno : 0;
    if (error == 0) {
        error = WriteAll(fd.Get(), FormatPresetFile(presets));
    }
    if (error == 0 && ::fsync(fd.Get()) != 0) {
        error = errno;
    }
    if (const int closeError = fd.Close(); error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(temporary.c_str(), m_path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return ErrorText(error);
    }
    if (const int syncError = SyncFolder(folder)) {
        return ErrorText(syncError);
    }
    return {};
}
