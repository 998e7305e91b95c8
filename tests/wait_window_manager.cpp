// wait_window_manager PID SECONDS: ends with 0 once a window manager has taken
// the screen of $DISPLAY, 1 when the process PID (the window manager) ends
// first or SECONDS pass. The desktop test runner waits with it, on the X
// server's events rather than by polling.

#include "window_manager_ready.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    const pid_t windowManager = static_cast<pid_t>(std::atol(argv[1]));
    const int seconds = std::atoi(argv[2]);
    return WaitForWindowManager(windowManager, seconds * 1000) ? 0 : 1;
}
