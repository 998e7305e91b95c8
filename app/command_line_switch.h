#pragma once

#include <string>
#include <string_view>
#include <vector>

// The switch test that runs here: the arguments after the program path,
// joined by blanks, contain `sw` anywhere and no '.' at all. A '.' in any
// argument (a file name with an extension, say) means the switch is not found.
bool ArgumentsHaveSwitch(const std::vector<std::string>& arguments, std::string_view sw);

// The same test on a whole Windows command line, program path included: the
// last '.' of the line must open ".exe" (exactly, lower case), and `sw` must
// stand somewhere after those four characters.
bool WindowsCommandLineHasSwitch(std::string_view commandLine, std::string_view sw);

// The switch test over this process's own arguments, as remembered by
// RememberCommandLine. Yields 1 or 0.
int CommandLineHasSwitch(std::string_view sw);

// The arguments that RememberCommandLine kept, program path left out.
const std::vector<std::string>& RememberedArguments();

// Keeps argv (program path first) for CommandLineHasSwitch.
void RememberCommandLine(int argc, const char* const* argv);
