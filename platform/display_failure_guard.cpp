/*
 * Installs a Qt message handler that queues ordinary messages and turns a fatal one into one line
 * on standard error and exit code 1. The queue is a function-local vector shared by the handler
 * and Release(), which puts the earlier handler back and then replays the queue in arrival order.
 * The destructor calls Release() too, so an early return from the guarded scope still passes the
 * messages on.
 */
#include "platform/display_failure_guard.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

std::vector<HeldMessage>& Held()
{
    static std::vector<HeldMessage> held;
    return held;
}

QString Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? QString::fromLocal8Bit(value)
                                              : QStringLiteral("(not set)");
}

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        // The category is copied, as the context carries only a bare pointer that need not outlive
        // this call.
        Held().push_back({type, QString::fromUtf8(context.category), text});
        return;
    }
    const QString line = QStringLiteral("korvel: no display: cannot open the window on "
                                        "DISPLAY=%1 or WAYLAND_DISPLAY=%2\n")
                             .arg(Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"));
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    // Nothing of Qt's is in a state to be cleaned up.
    ::_exit(1);
}

} // namespace

DisplayFailureGuard::DisplayFailureGuard() : m_previous(qInstallMessageHandler(HoldOrExit)) {}

DisplayFailureGuard::~DisplayFailureGuard()
{
    Release();
}

void DisplayFailureGuard::Release()
{
    if (m_released) {
        return;
    }
    // Set first, so that the destructor's call after an explicit Release() does nothing.
    m_released = true;
    // Must precede the replay: with HoldOrExit still installed, qt_message_output would queue each
    // message again instead of showing it.
    qInstallMessageHandler(m_previous);
    std::vector<HeldMessage> held;
    held.swap(Held());
    for (const HeldMessage& message : held) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
