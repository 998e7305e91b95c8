#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words that /bin/sh makes of `text` as a command's arguments, for a
// text that asks for nothing but quoting: single quotes, double quotes and
// backslashes are read as sh reads them, and blanks, tabs and line feeds
// outside quotes separate words. A text that would make sh do anything else
// (expand, substitute, glob, redirect, end the command, comment, or leave a
// quote open) gives nullopt, because its words would not be its literal
// bytes.
std::optional<std::vector<std::string>> ReadShellWords(std::string_view text);
