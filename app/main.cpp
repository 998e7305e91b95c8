/*
 * Runs the whole start in InitInstance, then returns its exit code.
 */
#include "app/front_end_app.h"

int main(int argc, char** argv)
{
    CFrontEndApp application(argc, argv);
    application.InitInstance();
    return application.ExitCode();
}
