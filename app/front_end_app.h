#pragma once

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

    int& m_argc;
    char** m_argv;
    int m_exitCode = 0;
};
