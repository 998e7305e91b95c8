// The least a Qt window costs, as the baseline of Korvel's start and idle
// figures: an empty dialog that listens on the same single-instance channel
// and answers a restore request as Korvel's main window does, and wakes every
// 200 ms as Korvel's refresh does, doing nothing. Built with the same
// compiler flags as Korvel. With "--label" it shows one line of text, which
// is what it takes for Qt to load its font database.

#include "platform/instance_channel_location.h"
#include "platform/instance_channel_server.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    if (argc > 1 && QByteArray(argv[1]) == "--label") {
        new QLabel(QStringLiteral("One line of text"), &dialog);
    }
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &dialog, [] {});
    refresh.start(200);

    InstanceChannelServer channel;
    QObject::connect(&channel, &InstanceChannelServer::restoreRequested, &dialog, [&dialog] {
        dialog.showNormal();
        dialog.raise();
        dialog.activateWindow();
    });
    if (const auto path = InstanceChannelPath(true)) {
        channel.Listen(QString::fromLocal8Bit(path->c_str()));
    }
    return dialog.exec();
}
