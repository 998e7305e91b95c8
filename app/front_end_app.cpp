#include "app/front_end_app.h"

#include "app/command_line_switch.h"
#include "app/window_module_loader.h"
#include "platform/channel_request.h"
#include "platform/instance_channel_client.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_protocol.h"

namespace {

constexpr int kExitBusy = 1;

} // namespace

CFrontEndApp::CFrontEndApp(int& argc, char** argv) : m_argc(argc), m_argv(argv)
{
    RememberCommandLine(argc, argv);
}

bool CFrontEndApp::InitInstance()
{
    // Tried before anything else: a start that only delivers a notice or a
    // restore request loads no GUI library, reads no file and writes nothing.
    if (HandOverToRunningWindow()) {
        return false;
    }
    m_exitCode = RunWindowModule(m_argc, m_argv);
    return false;
}

bool CFrontEndApp::HandOverToRunningWindow()
{
    const auto path = InstanceChannelPath(false);
    if (!path) {
        return false;
    }
    const bool done = CommandLineHasSwitch("-done") == 1;
    const std::string request =
        done ? JobDoneRequestFor(RememberedArguments()) : std::string(kRestoreRequest);
    switch (SendChannelRequest(*path, request)) {
    case ChannelOutcome::Delivered:
        return true;
    case ChannelOutcome::Busy:
        // A window is there but takes nothing: opening a second one would
        // only compete with it.
        m_exitCode = kExitBusy;
        return true;
    case ChannelOutcome::NoListener:
        return false;
    }
    return false;
}
