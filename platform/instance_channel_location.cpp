/*
 * Works out the socket path that both the listening window and later starts must agree on. An
 * absolute XDG_RUNTIME_DIR wins; otherwise a per-user folder under the temporary folder is used,
 * once IsPrivateFolder accepts it.
 */
#include "platform/instance_channel_location.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSocketName = "/Korvel.channel";

bool IsPrivateFolder(const std::string& folder)
{
    struct stat info
    {
    };
    // lstat does not follow a link, so a symbolic link fails the folder test below even if it
    // leads to a private folder.
    if (::lstat(folder.c_str(), &info) != 0) {
        return false;
    }
    // Any permission bit for group or others refuses the folder: mode 0700 passes, 0750 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string FallbackFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    // "/var/tmp//" becomes "/var/tmp", while a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/korvel-" + std::to_string(::getuid());
}

} // namespace

std::optional<std::string> InstanceChannelPath(bool create)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + kSocketName;
    }
    const std::string folder = FallbackFolder();
    // An existing entry is no error at this point, because the check further down decides whether
    // it may be used.
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    if (!create) {
        struct stat info
        {
        };
        if (::lstat(folder.c_str(), &info) != 0) {
            // No folder yet: no window can be listening there.
            return folder + kSocketName;
        }
    }
    if (!IsPrivateFolder(folder)) {
        return std::nullopt;
    }
    return folder + kSocketName;
}
