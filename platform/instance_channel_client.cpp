/*
 * Connects to the main window's Unix socket, sends one request and returns without reading a
 * reply. Only a full accept queue is retried, each time with a new socket; other connection
 * failures mean that there is no listener.
 */
#include "platform/instance_channel_client.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Closes the socket on every way out of a retry round, including `continue`. Copying is barred so
// that one descriptor is not closed twice.
class SocketHandle
{
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

void SleepMilliseconds(long ms)
{
    timespec pause{0, ms * 1000000L};
    // An interrupted nanosleep writes the time left back into `pause`, so the next call sleeps
    // only the remainder.
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// A full accept queue means a live window that has not caught up yet; it is
// worth a few short retries rather than a second main window.
constexpr int kBusyRetries = 50;
// With 51 attempts and 10 ms after each busy one, a start gives up after about half a second.
constexpr long kBusyPauseMs = 10;

} // namespace

ChannelOutcome SendChannelRequest(const std::string& socketPath, std::string_view request)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well, hence >=: a 108-byte sun_path, as on Linux, takes at
    // most 107 characters.
    if (socketPath.size() >= sizeof(address.sun_path)) {
        return ChannelOutcome::NoListener;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    for (int attempt = 0; attempt <= kBusyRetries; ++attempt) {
        SocketHandle socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.get() < 0) {
            return ChannelOutcome::NoListener;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
            0) {
            // On a non-blocking Unix socket EAGAIN means the listener's queue is full.
            if (errno == EAGAIN) {
                SleepMilliseconds(kBusyPauseMs);
                continue;
            }
            if (errno == ECONNREFUSED) {
                // Left behind by a window that did not close cleanly.
                ::unlink(socketPath.c_str());
            }
            return ChannelOutcome::NoListener;
        }
        // MSG_NOSIGNAL makes a connection closed by the other end an error here instead of a
        // SIGPIPE that would end the process. A failed or short send is not repeated and counts as
        // Busy.
        const ssize_t sent = ::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL);
        return sent == static_cast<ssize_t>(request.size()) ? ChannelOutcome::Delivered
                                                            : ChannelOutcome::Busy;
    }
    return ChannelOutcome::Busy;
}
