#pragma once

#include <string>

// The folder for the files Korvel keeps ("Korvel.ini", the job script and
// the result files): the program directory when the user may write there, as
// beside a program unpacked or built in the user's own folder; otherwise, as
// for a program installed system-wide, the user's own data folder
// ($XDG_DATA_HOME/korvel, by default ~/.local/share/korvel). Both end in '/'.
std::string FilesDirFor(const std::string& programDir, bool programDirWritable,
                        const char* xdgDataHome, const char* home);

// FilesDirFor for this process, creating the user's data folder when it is
// the one chosen and does not exist yet.
std::string KeptFilesDir(const std::string& programDir);
