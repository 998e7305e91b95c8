#pragma once

#include <optional>
#include <string>

// Where the running main window listens. The socket is named after the main
// window's caption and lives in a folder that only this user can enter:
// $XDG_RUNTIME_DIR, or else a folder "korvel-<uid>" of the user's own under the
// temporary folder. A folder that another user owns, that others may enter, or
// that is a symbolic link is refused: nullopt.
//
// `create` makes the fallback folder (mode 0700) when it is missing; a start
// that only wants to talk to a running window passes false and writes nothing.
std::optional<std::string> InstanceChannelPath(bool create);
