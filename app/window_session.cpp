#include "app/window_session.h"

#include "app/main_dlg.h"
#include "app/start_arguments.h"
#include "app/start_file.h"
#include "app/start_preset.h"
#include "platform/command_window.h"
#include "platform/display_failure_guard.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_server.h"
#include "platform/posted_message.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QFile>

int RunMainWindowSession(int& argc, char** argv)
{
    DisplayFailureGuard displayFailure;
    QApplication application(argc, argv);
    displayFailure.Release();
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));
    QApplication::setWindowIcon(ProgramIcon());

    CMainDlg window;
    // Where the port list looks for devices; the desktop tests point these at
    // folders of made-up devices.
    if (const QByteArray folder = qgetenv("KORVEL_DEVICE_FOLDER"); !folder.isEmpty()) {
        window.SetDeviceFolder(folder.toStdString());
    }
    if (const QByteArray folder = qgetenv("KORVEL_SYSTEM_FOLDER"); !folder.isEmpty()) {
        window.SetSystemFolder(folder.toStdString());
    }
    InstanceChannelServer channel;
    ConnectChannel(channel, window);
    if (const auto path = InstanceChannelPath(true)) {
        channel.Listen(QString::fromLocal8Bit(path->c_str()));
    }
    // Taken once the window shows, so that a box about a missing file has
    // its window to stand on; the preset first, as a running window takes
    // them.
    if (const auto preset = StartPresetOf(StartWords(QApplication::arguments())).name) {
        QMetaObject::invokeMethod(
            &window, [&window, name = *preset] { ChooseStartPreset(window, name); },
            Qt::QueuedConnection);
    }
    for (const QString& file : StartFilesOf(QApplication::arguments())) {
        QMetaObject::invokeMethod(
            &window, [&window, file] { OpenStartFile(window, file); }, Qt::QueuedConnection);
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
    // Queued: the error box about a missing file runs a loop of its own, which
    // the channel's reading must not wait in.
    QObject::connect(
        &channel, &InstanceChannelServer::openFileRequested, &window,
        [&window](const QString& path) {
            window.Restore();
            OpenStartFile(window, path);
        },
        Qt::QueuedConnection);
    QObject::connect(
        &channel, &InstanceChannelServer::presetRequested, &window,
        [&window](const QByteArray& name) {
            window.Restore();
            ChooseStartPreset(window, name.toStdString());
        },
        Qt::QueuedConnection);
}

std::vector<std::string> StartWords(const QStringList& arguments)
{
    std::vector<std::string> words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        words.push_back(QFile::encodeName(arguments[i]).toStdString());
    }
    return words;
}

QStringList StartFilesOf(const QStringList& arguments)
{
    QStringList files;
    for (const std::string& file :
         StartFiles(StartWords(arguments), QFile::encodeName(QDir::currentPath()).toStdString())) {
        files << QFile::decodeName(QByteArray::fromStdString(file));
    }
    return files;
}
