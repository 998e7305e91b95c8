#pragma once

#include <QtMessageHandler>

// Held while the GUI application object is built. Qt aborts when no window
// system can be reached (a DISPLAY that names no running X server, say),
// leaving a core file and a few lines about plugins; under the guard that
// ends the process with exit code 1 and one line on standard error instead.
// Qt's other messages meanwhile are held back and passed on by Release().
class DisplayFailureGuard
{
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;

    // Puts Qt's own message handling back and passes on what was held.
    void Release();

private:
    QtMessageHandler m_previous;
    bool m_released = false;
};
