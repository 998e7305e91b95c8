#include "app/window_session.h"

#include "app/main_dlg.h"
#include "platform/command_window.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_server.h"
#include "platform/posted_message.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"

#include <QApplication>

int RunMainWindowSession(int& argc, char** argv)
{
    QApplication application(argc, argv);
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
    CommandWindow::DestroyAll();
    return 0;
}

void ConnectChannel(InstanceChannelServer& channel, CMainDlg& window)
{
    QObject::connect(
        &channel, &InstanceChannelServer::jobDoneRequested, &window,
        [&window](quint32 job, int status) { PostMessage(&window, WM_JOB_DONE, job, status); });
    QObject::connect(&channel, &InstanceChannelServer::restoreRequested, &window,
                     &CMainDlg::Restore);
}
