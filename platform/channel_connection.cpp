/*
 * Takes one client of a local socket from its first bytes to its release. Start arms a one-shot
 * timer and reads; what arrives is added to m_received, which ReadChannelRequest judges again from
 * its beginning until it reaches a verdict. m_answered then bars a second verdict, a signal tells
 * the owner unless the request is unknown, and Drop ends the connection. A restore request alone
 * stays open, until ReplyRestored, the timer or the client ends it.
 */
#include "platform/channel_connection.h"

#include "platform/channel_request.h"
#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"
#include "platform/preset_request.h"

#include <algorithm>
#include <QFile>

#include <QLocalSocket>

namespace {

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The path of the open-file request that `received` begins with.
QString OpenFilePath(const QByteArray& received)
{
    const std::string_view text(received.constData(), static_cast<std::size_t>(received.size()));
    // With '\n' at index 5 this takes 6 bytes, line end included; without one, npos + 1 wraps to 0
    // and the reader gets an empty line.
    const std::optional<std::string> path =
        ReadOpenFileRequest(text.substr(0, text.find('\n') + 1));
    return path ? QFile::decodeName(QByteArray::fromStdString(*path)) : QString();
}

// The name of the preset request that `received` begins with.
QByteArray PresetName(const QByteArray& received)
{
    const std::string_view text(received.constData(), static_cast<std::size_t>(received.size()));
    const std::optional<std::string> name = ReadPresetRequest(text.substr(0, text.find('\n') + 1));
    return name ? QByteArray::fromStdString(*name) : QByteArray();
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
    // Arriving data does not restart the timer, so the 2000 ms cover the whole exchange, the wait
    // for ReplyRestored included.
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
    const auto longest =
        std::max({kLongestRequest, kLongestOpenFileRequest, kLongestPresetRequest});
    // Room for one byte more than the longest request lets the judge tell a line that is too long,
    // while m_received stays bounded however much the client sends.
    m_received += m_socket->read(static_cast<qint64>(longest) + 1 - m_received.size());
    JobNotice notice;
    switch (ReadChannelRequest(
        std::string_view(m_received.constData(), static_cast<std::size_t>(m_received.size())),
        &notice)) {
    case ChannelRequest::Incomplete:
        return;
    case ChannelRequest::JobDone:
        m_answered = true;
        emit jobDoneRequested(notice.job.value_or(0), notice.status.value_or(-1));
        Drop();
        return;
    case ChannelRequest::Restore:
        // Set before the signal, so that a slot that runs an event loop cannot bring a second
        // verdict through OnReadyRead.
        m_answered = true;
        emit restoreRequested(this);
        return;
    case ChannelRequest::OpenFile:
        m_answered = true;
        emit openFileRequested(OpenFilePath(m_received));
        Drop();
        return;
    case ChannelRequest::ChoosePreset:
        m_answered = true;
        emit presetRequested(PresetName(m_received));
        Drop();
        return;
    case ChannelRequest::Unknown:
        m_answered = true;
        Drop();
        return;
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
    // Must come before disconnectFromServer, which can emit disconnected at once and would lead
    // back here through OnDisconnected.
    disconnect(m_socket, nullptr, this, nullptr);
    if (m_socket->state() != QLocalSocket::UnconnectedState) {
        m_socket->disconnectFromServer();
    }
    // Drop runs inside signals of the socket and the timer, both owned by this object, so deletion
    // has to wait for the event loop.
    deleteLater();
}
