#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// How WriteFileWhole makes the new file and finishes.
struct WholeFileMode
{
    // The new file's permission bits whatever the umask (0600 for a private
    // file), or 0 for the mode the umask gives an ordinary new file.
    mode_t exactMode = 0;
    // Whether a folder that cannot be synced after the rename is a fault.
    // The new file stands in place all the same.
    bool folderSyncMatters = false;
};

// Where a whole write stopped: the step and its errno; `error` 0 when the
// file was written.
struct WholeFileFault
{
    std::string step; // "cannot write", "cannot rename the new file", ...
    int error = 0;

    // "<step>: <what the errno says>", or empty when there was no fault.
    std::string Reason() const;
};

// Writes `bytes` as the file at `path`, whole or not at all: into a new
// temporary file beside it, flushed to the disk, then renamed over `path`
// and the folder synced. A crash or a full disk leaves the old file (or
// none), never half a new one. The folder must exist.
WholeFileFault WriteFileWhole(const std::string& path, std::string_view bytes,
                              const WholeFileMode& mode);

// As above, with an ordinary new file's mode. Returns empty on success, else
// the reason in words.
std::string WriteFileWhole(const std::string& path, std::string_view bytes);
