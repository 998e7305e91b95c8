/*
 * Builds and parses the one-line request that carries a file path, leaving the escaping to the
 * line-escape functions.
 */
#include "platform/open_file_request.h"

#include "platform/line_escape.h"

std::string EncodeOpenFileRequest(std::string_view absolutePath)
{
    return std::string(kOpenFileRequestPrefix) + EscapeForLine(absolutePath) + '\n';
}

std::optional<std::string> ReadOpenFileRequest(std::string_view line)
{
    if (!line.starts_with(kOpenFileRequestPrefix) || !line.ends_with('\n')) {
        return std::nullopt;
    }
    // The last 1 is the line end: "open /a\n" has 8 characters, so 8 - 5 - 1 = 2 remain, "/a".
    std::optional<std::string> path = UnescapeLine(line.substr(
        kOpenFileRequestPrefix.size(), line.size() - kOpenFileRequestPrefix.size() - 1));
    if (!path || !path->starts_with('/')) {
        return std::nullopt;
    }
    return path;
}
