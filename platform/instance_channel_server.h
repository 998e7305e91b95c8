#pragma once

#include <QObject>
#include <QString>

class ChannelConnection;
class QLocalServer;

// The running main window's end of the single-instance channel: a local
// socket that only this user can reach. It turns a second start's requests
// into signals on the UI thread.
class InstanceChannelServer : public QObject
{
    Q_OBJECT

public:
    explicit InstanceChannelServer(QObject* parent = nullptr);
    ~InstanceChannelServer() override;

    // Listens at `socketPath`, taking over a socket file that nobody serves.
    bool Listen(const QString& socketPath);

signals:
    // `job` is 0 and `status` -1 for a notice that names no job.
    void jobDoneRequested(quint32 job, int status);
    void restoreRequested();
    void openFileRequested(const QString& path);
    // `name` is the preset's name, bytes as the start was given them.
    void presetRequested(const QByteArray& name);

private:
    void OnNewConnection();
    void OnRestoreRequested(ChannelConnection* connection);

    QLocalServer* m_server;
};
