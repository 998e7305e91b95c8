#include "app/front_end_app.h"

#include "app/command_line_switch.h"
#include "app/main_dlg.h"
#include "platform/instance_channel_client.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_protocol.h"
#include "platform/instance_channel_server.h"
#include "platform/posted_message.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"

#include <QApplication>

namespace {

constexpr int kExitBusy = 1;

} // namespace

CFrontEndApp::CFrontEndApp(int& argc, char** argv) : m_argc(argc), m_argv(argv)
{
    RememberCommandLine(argc, argv);
}

bool CFrontEndApp::InitInstance()
{
    // Tried before anything else, the GUI included: a start that only
    // delivers a notice or a restore request loads and writes nothing.
    if (HandOverToRunningWindow()) {
        return false;
    }
    RunMainWindow();
    return false;
}

bool CFrontEndApp::HandOverToRunningWindow()
{
    const auto path = InstanceChannelPath(false);
    if (!path) {
        return false;
    }
    const bool done = CommandLineHasSwitch("-done") == 1;
    switch (SendChannelRequest(*path, done ? kJobDoneRequest : kRestoreRequest)) {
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

void CFrontEndApp::RunMainWindow()
{
    QApplication application(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));
    QApplication::setWindowIcon(ProgramIcon());

    CMainDlg window;
    InstanceChannelServer channel;
    ConnectChannel(channel, window);
    if (const auto path = InstanceChannelPath(true)) {
        channel.Listen(QString::fromLocal8Bit(path->c_str()));
    }
    window.DoModal();
}

void CFrontEndApp::ConnectChannel(InstanceChannelServer& channel, CMainDlg& window)
{
    QObject::connect(&channel, &InstanceChannelServer::jobDoneRequested, &window,
                     [&window] { PostMessage(&window, WM_JOB_DONE, 0, 0); });
    QObject::connect(&channel, &InstanceChannelServer::restoreRequested, &window,
                     &CMainDlg::Restore);
}
