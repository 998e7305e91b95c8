#pragma once

#include "app/main_dlg.h"
#include "app/window_session.h"
#include "platform/instance_channel_server.h"

#include <QString>
#include <QTest>

// Opens `window` and has it answer the channel at `socketPath`, as a started
// Korvel's does; false when either fails. What else listens to `channel` is
// connected before, so that it hears each request before the window acts on it.
inline bool OpenListening(CMainDlg& window, InstanceChannelServer& channel,
                          const QString& socketPath)
{
    window.Create();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    ConnectChannel(channel, window);
    return channel.Listen(socketPath);
}
