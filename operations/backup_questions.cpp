#include "operations/backup_questions.h"

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}

} // namespace

std::string BackupReplaceQuestion(std::string_view folder, std::string_view part,
                                  const std::vector<std::string>& files)
{
    return "The folder \"" + std::string(folder) + "\" already holds " + Listed(files) +
           ".\n\nReplace " + (files.size() == 1 ? "it" : "them") + " with a backup of the " +
           std::string(part) + "?";
}

std::string BackupFolderError(std::string_view folder, std::string_view reason)
{
    return "Cannot use the folder \"" + std::string(folder) +
           "\" for the backup: " + std::string(reason) + ". Nothing was run.";
}
