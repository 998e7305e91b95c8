#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The title of the window a job runs in; the script's title line sets it and
// the launcher finds the window again by it.
inline constexpr std::string_view kCommandWindowTitle = "Korvel Command Window";

// The job script, kept in the program directory and overwritten by every job.
inline constexpr std::string_view kScriptFileName = "tmp.sh";

// "avrdude -p <part> -c <programmer> -P <port> [<options>] [-V] <operation
// arguments>", the three values quoted for the shell, "-V" only when verifying is off, and
// every separator kept whatever the values hold. An empty port leaves "-P"
// out, so that avrdude's own default port applies (it refuses an empty
// one). The programmer options and the operation arguments are already in
// shell form.
std::string ComposeCommandLine(std::string_view part, std::string_view programmer,
                               std::string_view port, bool verify,
                               std::string_view operationArguments, std::string_view options = {});

// The eight lines of the job script: interpreter, colours, window title, an
// empty line, the connecting message, the command line, the relaunch of
// `programPath` with "-done <job> <avrdude's exit status>" that tells the
// main window which job has ended and how, and a pause for one key. The last
// line has no line end.
std::string ComposeBatchScript(std::string_view commandLine, std::string_view programPath,
                               std::uint32_t job);
