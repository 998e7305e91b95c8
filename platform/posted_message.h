#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// A window message posted to a Qt object's event queue. The event type is the
// message number; it is handled after the event that posted it, in posting
// order.
class PostedMessage : public QEvent
{
public:
    PostedMessage(int message, quintptr wParam, qintptr lParam);

    int Message() const { return static_cast<int>(type()); }
    quintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

private:
    quintptr m_wParam;
    qintptr m_lParam;
};

void PostMessage(QObject* target, int message, quintptr wParam, qintptr lParam);

// The value that stands for a window's handle in a message parameter.
quintptr WindowHandle(const QObject* window);
