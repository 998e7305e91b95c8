#include "platform/whole_file_write.h"

#include "catalogue/text_helpers.h"
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A new temporary file beside `path`, open for writing; its name goes into
// `temporary`. In the same folder, so that the rename never crosses a file
// system; made anew, never an old file taken over.
int CreateBeside(const std::string& path, mode_t mode, std::string& temporary)
{
    const std::string folder = DirectoryOf(path);
    const std::string name = path.substr(folder.size());
    static unsigned counter = 0;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(getpid()) + "." +
                    std::to_string(++counter) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    return fd;
}

// Writes, syncs and closes the new file, then renames it over `path`.
WholeFileFault Replace(FileDescriptor& file, const std::string& temporary, const std::string& path,
                       std::string_view bytes, mode_t exactMode)
{
    int error = exactMode != 0 && ::fchmod(file.Get(), exactMode) != 0 ? errno : 0;
    if (error == 0) {
        error = WriteAll(file.Get(), bytes);
    }
    if (error == 0 && ::fsync(file.Get()) != 0) {
        error = errno;
    }
    if (const int closeError = file.Close(); error == 0) {
        error = closeError;
    }
    if (error != 0) {
        return {"cannot write", error};
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return {"cannot rename the new file", errno};
    }
    return {};
}

// The rename itself reaches the disk with the folder. Some file systems
// cannot sync a folder; the rename stands there all the same.
int SyncFolder(const std::string& folder)
{
    const FileDescriptor fd(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return errno;
    }
    return fsync(fd.Get()) != 0 && errno != EINVAL ? errno : 0;
}

} // namespace

std::string WholeFileFault::Reason() const
{
    return error == 0 ? std::string() : step + ": " + std::strerror(error);
}

WholeFileFault WriteFileWhole(const std::string& path, std::string_view bytes,
                              const WholeFileMode& mode)
{
    std::string temporary;
    FileDescriptor file(CreateBeside(path, mode.exactMode != 0 ? mode.exactMode : 0666, temporary));
    if (file.Get() < 0) {
        return {"cannot create a file in the folder", errno};
    }
    if (WholeFileFault fault = Replace(file, temporary, path, bytes, mode.exactMode);
        fault.error != 0) {
        unlink(temporary.c_str());
        return fault;
    }
    const int syncError = SyncFolder(DirectoryOf(path));
    if (mode.folderSyncMatters && syncError != 0) {
        return {"cannot sync the folder", syncError};
    }
    return {};
}

std::string WriteFileWhole(const std::string& path, std::string_view bytes)
{
    return WriteFileWhole(path, bytes, WholeFileMode{}).Reason();
}
