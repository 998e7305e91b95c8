#pragma once

#include <string>
#include <vector>

// The application: decides at every start whether this start hands a notice
// or a restore request to a running main window, or opens the main window.
class CFrontEndApp
{
public:
    CFrontEndApp(int& argc, char** argv);

    // Always false: the process ends when it returns; the main window runs
    // its own modal loop in between.
    bool InitInstance();

    int ExitCode() const { return m_exitCode; }

private:
    bool HandOverToRunningWindow();
    // Asks the window at the channel `path` to take each of `files`.
    bool HandOverFiles(const std::string& path, const std::vector<std::string>& files);
    // Sends each of `requests` to the window at the channel `path`.
    bool HandOver(const std::string& path, const std::vector<std::string>& requests);
    // False, said on standard error, when the start names a preset that
    // there is not, or "--preset" without a name.
    bool CheckStartPreset() const;
    // The arguments after the program path.
    std::vector<std::string> Arguments() const;

    int& m_argc;
    char** m_argv;
    int m_exitCode = 0;
};
