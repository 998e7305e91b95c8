#pragma once

#include <string>
#include <vector>

// The files a start names ("korvel FILE..."): its arguments that are no
// option, each made absolute against `currentDir`, in order. Options start
// with '-' ("-done", Qt's own); the value after a Qt option that takes one
// ("-platform offscreen") is no file either, and after "--" every argument is
// a file. A job's notice ("-done", as the switch test finds it) names no
// file. `arguments` leaves out the program path.
std::vector<std::string> StartFiles(const std::vector<std::string>& arguments,
                                    const std::string& currentDir);

// `path` as an absolute path: as it is when it starts with '/', else below
// `currentDir`, with any leading "./" dropped.
std::string AbsolutePath(const std::string& path, const std::string& currentDir);
