#pragma once

#include <string>
#include <string_view>

// Quoting for the job script, run by /bin/sh: whatever a value holds, it
// reaches the program as exactly one argument, and nothing in it can run a
// command, redirect, or expand a variable.

// A value made only of letters, digits and _@%+=:,./- stands as it is; any
// other value, the empty one included, stands in single quotes.
std::string QuoteArgument(std::string_view value);

// Always in single quotes: file names and value lists, which are marked as
// such in the command line.
std::string QuoteAlways(std::string_view value);
