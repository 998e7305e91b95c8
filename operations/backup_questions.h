#pragma once

#include <string>
#include <string_view>
#include <vector>

// Before a backup into a folder that already holds some of the files it
// would write (`files`, bare names): names the folder, the files and the
// part, and asks whether to replace them.
std::string BackupReplaceQuestion(std::string_view folder, std::string_view part,
                                  const std::vector<std::string>& files);

// A backup folder that cannot be made, or cannot be used, and why.
std::string BackupFolderError(std::string_view folder, std::string_view reason);
