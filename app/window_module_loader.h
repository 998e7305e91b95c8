#pragma once

#include <string>
#include <vector>

// Where the window module may lie, in the order tried: beside the program
// file (a build tree), then in the program's library folder of an installed
// tree.
std::vector<std::string> WindowModuleCandidates(const std::string& programDir);

// Loads the window module and runs the main window. Returns the exit code;
// a module that cannot be loaded is reported on standard error.
int RunWindowModule(int& argc, char** argv);
