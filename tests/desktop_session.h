#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A desktop of this test process's own, for as long as it lives: an X server
// (Xvfb, on a display number it picks itself among the free ones) that only
// holders of this session's cookie may use, the openbox window manager, a
// session bus, and runtime, home and configuration folders in a temporary
// folder. The process's environment names them, so that the windows it opens
// and the programs it starts use them and nothing of a neighbouring desktop
// or test run. Each step is waited for by what it tells (the display number
// and the bus address written to a pipe, the window manager's mark on the
// root window), never by sleeping.
//
// Its end takes every process the session started with it, including
// daemons that detached themselves (this process adopts its orphans).
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool Started() const { return m_started; }
    // What went wrong when it did not start, with the tail of the X server's
    // and window manager's log.
    std::string Failure() const;

private:
    bool MakeFolders();
    bool WriteCookie(const std::string& path) const;
    bool StartServer();
    bool StartSessionBus();
    bool StartWindowManager();
    // Starts `command` with its output in the session's log; `keep` is a
    // descriptor the child keeps open (-1 for none).
    pid_t Spawn(const std::vector<std::string>& command, int keep) const;
    void EndAll();

    std::string m_root;
    std::string m_failure;
    std::vector<pid_t> m_processes; // in the order started
    bool m_started = false;
};
