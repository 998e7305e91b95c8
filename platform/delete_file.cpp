/*
 * Unlinks one name; a symbolic link goes, its target stays.
 */
#include "platform/delete_file.h"

#include <unistd.h>

bool DeleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}
