#pragma once

#include <sys/types.h>

// Waits until a window manager has taken the screen of the display named by
// $DISPLAY: until the root window carries _NET_SUPPORTING_WM_CHECK, which
// openbox sets only once it redirects the root window's children, so a window
// mapped afterwards is managed. Waits on the X server's PropertyNotify, not by
// polling. False when the display cannot be opened, when `windowManager` (a
// child of this process, or 0 for none to watch) ends first, or when
// `boundMs` passes; that bound only ends a wait that has already failed.
bool WaitForWindowManager(pid_t windowManager, int boundMs);
