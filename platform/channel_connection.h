#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QLocalSocket;

// One client of the single-instance channel. It reads a single request line
// without ever blocking, reports it, and drops the client; a client that says
// nothing useful within a short time, or too much, is dropped unheard.
class ChannelConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSilenceTimeoutMs = 2000;

    ChannelConnection(QLocalSocket* socket, QObject* parent);

    // Starts reading, once the owner has connected to the signals.
    void Start();

    // Sends the reply to a restore request, then lets the client go.
    void ReplyRestored();

signals:
    // `job` is 0 and `status` -1 for a notice that names no job.
    void jobDoneRequested(quint32 job, int status);
    void restoreRequested(ChannelConnection* connection);
    // A start with a file: `path` is absolute, in the system's file-name
    // encoding as read.
    void openFileRequested(const QString& path);
    // A start with a preset: its name, bytes as the start was given them.
    void presetRequested(const QByteArray& name);

private:
    void OnReadyRead();
    void OnDisconnected();
    void Drop();

    QLocalSocket* m_socket;
    QByteArray m_received;
    QTimer m_silence;
    bool m_answered = false;
};
