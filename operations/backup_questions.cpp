/*
 * Words two messages about a backup folder: the question before existing files are replaced, and
 * the error when the folder cannot be used. Both functions just build strings; showing them is
 * left to the caller.
 */
#include "operations/backup_questions.h"

#include "catalogue/text_helpers.h"

std::string BackupReplaceQuestion(std::string_view folder, std::string_view part,
                                  const std::vector<std::string>& files)
{
    return "The folder \"" + std::string(folder) + "\" already holds " + ListedWords(files) +
           ".\n\nReplace " + (files.size() == 1 ? "it" : "them") + " with a backup of the " +
           std::string(part) + "?";
}

std::string BackupFolderError(std::string_view folder, std::string_view reason)
{
    return "Cannot use the folder \"" + std::string(folder) +
           "\" for the backup: " + std::string(reason) + ". Nothing was run.";
}
