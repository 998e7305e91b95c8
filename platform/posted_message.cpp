/*
 * Carries a message number and two parameters through Qt's event queue, with the number serving as
 * the event type.
 */
#include "platform/posted_message.h"

#include <QCoreApplication>

PostedMessage::PostedMessage(int message, quintptr wParam, qintptr lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_wParam(wParam), m_lParam(lParam)
{
}

void PostMessage(QObject* target, int message, quintptr wParam, qintptr lParam)
{
    if (target == nullptr) {
        return;
    }
    // postEvent takes ownership and deletes the event after delivery, so it must be on the heap.
    QCoreApplication::postEvent(target, new PostedMessage(message, wParam, lParam));
}

quintptr WindowHandle(const QObject* window)
{
    return reinterpret_cast<quintptr>(window);
}
