#include "platform/channel_connection.h"

#include "platform/instance_channel_protocol.h"

#include <QLocalSocket>

namespace {

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ChannelConnection::ChannelConnection(QLocalSocket* socket, QObject* parent)
    : QObject(parent), m_socket(socket)
{
    m_socket->setParent(this);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &ChannelConnection::Drop);
    connect(m_socket, &QLocalSocket::readyRead, this, &ChannelConnection::OnReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &ChannelConnection::OnDisconnected);
}

void ChannelConnection::Start()
{
    m_silence.start(kSilenceTimeoutMs);
    // Data may already be waiting when the connection is taken up.
    if (m_socket->bytesAvailable() > 0) {
        OnReadyRead();
    }
}

void ChannelConnection::OnDisconnected()
{
    // A client writes its request and goes at once; what it wrote still counts.
    if (!m_answered && m_socket->bytesAvailable() > 0) {
        OnReadyRead();
    }
    Drop();
}

void ChannelConnection::OnReadyRead()
{
    if (m_answered) {
        m_socket->readAll();
        return;
    }
    m_received += m_socket->read(static_cast<qint64>(kLongestRequest) + 1 - m_received.size());
    const qsizetype lineEnd = m_received.indexOf('\n');
    if (lineEnd < 0) {
        if (m_received.size() > static_cast<qsizetype>(kLongestRequest)) {
            Drop();
        }
        return;
    }
    const QByteArray request = m_received.left(lineEnd + 1);
    m_answered = true;
    if (request == Bytes(kJobDoneRequest)) {
        emit jobDoneRequested();
        Drop();
    } else if (request == Bytes(kRestoreRequest)) {
        emit restoreRequested(this);
    } else {
        Drop();
    }
}

void ChannelConnection::ReplyRestored()
{
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        m_socket->write(Bytes(kRestoredReply));
        // A few bytes on a local socket go out at once; the connection is
        // dropped right after.
        m_socket->flush();
    }
    Drop();
}

void ChannelConnection::Drop()
{
    m_silence.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    if (m_socket->state() != QLocalSocket::UnconnectedState) {
        m_socket->disconnectFromServer();
    }
    deleteLater();
}
