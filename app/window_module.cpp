// The entry point of the window module, which the program loads only when it
// opens the main window.

#include "app/window_session.h"

extern "C" __attribute__((visibility("default"))) int KorvelRunMainWindow(int* argc, char** argv)
{
    return RunMainWindowSession(*argc, argv);
}
