// Start-up figures: a "-done" start handing its notice to a running window,
// and a cold start until the main window is shown and answering, each beside
// starting /bin/true in the same run. Run with a display, or with
// QT_QPA_PLATFORM=offscreen.

#include "platform/instance_channel_protocol.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string MakeRuntimeDir()
{
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

pid_t Spawn(const std::vector<std::string>& arguments)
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

int Wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Sends a restore request and waits for the window's answer; true once a
// window is up and handling requests.
bool WindowAnswers(const std::string& socketPath)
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

void WaitForWindow(const std::string& socketPath)
{
    while (!WindowAnswers(socketPath)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void SetRuntimeDir(const std::string& dir)
{
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

std::string g_windowRuntime;

void BM_TrueStart(benchmark::State& state)
{
    for (auto _ : state) {
        Wait(Spawn({"/bin/true"}));
    }
}

void BM_DoneStartWithWindowRunning(benchmark::State& state)
{
    SetRuntimeDir(g_windowRuntime);
    for (auto _ : state) {
        if (Wait(Spawn({KORVEL_BINARY, "-done"})) != 0) {
            state.SkipWithError("the -done start failed");
            break;
        }
    }
}

void BM_ColdStartToWindowShown(benchmark::State& state)
{
    const std::string runtime = MakeRuntimeDir();
    SetRuntimeDir(runtime);
    const std::string socketPath = runtime + "/Korvel.channel";
    for (auto _ : state) {
        const pid_t window = Spawn({KORVEL_BINARY});
        WaitForWindow(socketPath);
        state.PauseTiming();
        ::kill(window, SIGKILL);
        Wait(window);
        ::unlink(socketPath.c_str());
        state.ResumeTiming();
    }
    ::rmdir(runtime.c_str());
}

BENCHMARK(BM_TrueStart)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DoneStartWithWindowRunning)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartToWindowShown)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    g_windowRuntime = MakeRuntimeDir();
    SetRuntimeDir(g_windowRuntime);
    const pid_t window = Spawn({KORVEL_BINARY});
    WaitForWindow(g_windowRuntime + "/Korvel.channel");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::kill(window, SIGTERM);
    Wait(window);
    ::unlink((g_windowRuntime + "/Korvel.channel").c_str());
    ::rmdir(g_windowRuntime.c_str());
    return 0;
}
