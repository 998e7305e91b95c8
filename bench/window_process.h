#pragma once

// Starting a window program as a separate process and telling when its
// window is up: the benchmarks of a start and of an idle window share these.

#include "platform/instance_channel_protocol.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

inline std::string MakeRuntimeDir()
{
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

inline void SetRuntimeDir(const std::string& dir)
{
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

inline pid_t Spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    return pid;
}

inline int Wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Sends a restore request and waits for the window's answer; true once a
// window is up and handling requests.
inline bool WindowAnswers(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::send(fd, kRestoreRequest.data(), kRestoreRequest.size(), MSG_NOSIGNAL) > 0) {
        pollfd readable{fd, POLLIN, 0};
        char reply[32] = {};
        answered = ::poll(&readable, 1, 5000) == 1 && ::recv(fd, reply, sizeof(reply), 0) > 0 &&
                   std::string_view(reply).starts_with(kRestoredReply);
    }
    ::close(fd);
    return answered;
}

inline void WaitForWindow(const std::string& socketPath)
{
    while (!WindowAnswers(socketPath)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
