#include "app/front_end_app.h"

#include "app/command_line_switch.h"
#include "app/display_check.h"
#include "app/start_arguments.h"
#include "app/window_module_loader.h"
#include "platform/channel_request.h"
#include "platform/instance_channel_client.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"

#include <cstdio>
#include <limits.h>
#include <unistd.h>

namespace {

constexpr int kExitBusy = 1;
constexpr int kExitNoDisplay = 1;

std::string CurrentDir()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
}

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
    // Qt aborts without a display; a start from a text console says why.
    const std::string noDisplay = NoDisplayMessage(ReadDisplayEnvironment(Arguments()));
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        m_exitCode = kExitNoDisplay;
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
    const std::vector<std::string> files = StartFiles(Arguments(), CurrentDir());
    if (!files.empty()) {
        return HandOverFiles(*path, files);
    }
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

bool CFrontEndApp::HandOverFiles(const std::string& path, const std::vector<std::string>& files)
{
    // Each file is a request of its own, and each restores the window; the
    // first tells whether a window is there.
    for (std::size_t i = 0; i < files.size(); ++i) {
        switch (SendChannelRequest(path, EncodeOpenFileRequest(files[i]))) {
        case ChannelOutcome::Delivered:
            break;
        case ChannelOutcome::Busy:
            m_exitCode = kExitBusy;
            return true;
        case ChannelOutcome::NoListener:
            // Gone after the first file: the rest have nowhere to go.
            if (i > 0) {
                m_exitCode = kExitBusy;
            }
            return i > 0;
        }
    }
    return true;
}

std::vector<std::string> CFrontEndApp::Arguments() const
{
    if (m_argc < 1) {
        return {};
    }
    return std::vector<std::string>(m_argv + 1, m_argv + m_argc);
}
