#include "platform/instance_channel_server.h"

#include "platform/channel_connection.h"

#include <QLocalServer>
#include <QLocalSocket>

InstanceChannelServer::InstanceChannelServer(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannelServer::OnNewConnection);
}

InstanceChannelServer::~InstanceChannelServer()
{
    // Closing removes the socket file, so the next start finds no listener.
    m_server->close();
}

bool InstanceChannelServer::Listen(const QString& socketPath)
{
    if (m_server->listen(socketPath)) {
        return true;
    }
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        return false;
    }
    // A socket file left by a window that did not close cleanly; a live one
    // would have taken the start's request before it got here.
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

void InstanceChannelServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new ChannelConnection(socket, this);
        connect(connection, &ChannelConnection::jobDoneRequested, this,
                &InstanceChannelServer::jobDoneRequested);
        connect(connection, &ChannelConnection::restoreRequested, this,
                &InstanceChannelServer::OnRestoreRequested);
        connect(connection, &ChannelConnection::openFileRequested, this,
                &InstanceChannelServer::openFileRequested);
        connect(connection, &ChannelConnection::presetRequested, this,
                &InstanceChannelServer::presetRequested);
        connection->Start();
    }
}

void InstanceChannelServer::OnRestoreRequested(ChannelConnection* connection)
{
    emit restoreRequested();
    connection->ReplyRestored();
}
