// Start-up figures: a "-done" start handing its notice to a running window,
// beside starting /bin/true; a cold start until the main window (with the
// system's avrdude.conf) is shown and answering, beside /bin/true and beside
// an empty Qt dialog that answers the same request, with and without one
// label (the font database that any text needs). All in the same run. Run
// with a display, or with QT_QPA_PLATFORM=offscreen.

#include "figures.h"
#include "window_process.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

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

// The CPU time (user and system) that the ended child `pid` took, in
// milliseconds, once it is reaped.
double ReapWithCpuMs(pid_t pid)
{
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Starts `program` with no window running until its window answers, over
// and over. Besides the time to the answer, the counter cpu_ms is the CPU
// time each start took: on a busy machine it says more about the program's
// own cost than the time does.
void ColdStarts(benchmark::State& state, const std::vector<std::string>& command)
{
    const std::string runtime = MakeRuntimeDir();
    SetRuntimeDir(runtime);
    const std::string socketPath = runtime + "/Korvel.channel";
    double cpuMs = 0;
    for (auto _ : state) {
        const pid_t window = Spawn(command);
        WaitForWindow(socketPath);
        state.PauseTiming();
        ::kill(window, SIGKILL);
        cpuMs += ReapWithCpuMs(window);
        ::unlink(socketPath.c_str());
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    ::rmdir(runtime.c_str());
}

void BM_ColdStartToWindowShown(benchmark::State& state)
{
    ColdStarts(state, {KORVEL_BINARY});
}

void BM_EmptyDialogColdStart(benchmark::State& state)
{
    ColdStarts(state, {KORVEL_EMPTY_DIALOG});
}

void BM_OneLabelDialogColdStart(benchmark::State& state)
{
    ColdStarts(state, {KORVEL_EMPTY_DIALOG, "--label"});
}

BENCHMARK(BM_TrueStart)->UseRealTime()->Apply(AsFigure);
BENCHMARK(BM_DoneStartWithWindowRunning)->UseRealTime()->Apply(AsFigure);
BENCHMARK(BM_EmptyDialogColdStart)->UseRealTime()->Iterations(10)->Apply(AsFigure);
BENCHMARK(BM_OneLabelDialogColdStart)->UseRealTime()->Iterations(10)->Apply(AsFigure);
BENCHMARK(BM_ColdStartToWindowShown)->UseRealTime()->Iterations(10)->Apply(AsFigure);

// A window that runs through the whole program, for the "-done" starts.
pid_t g_window = -1;

const BeforeFigures kWindowRunning([](int&, char**) {
    g_windowRuntime = MakeRuntimeDir();
    SetRuntimeDir(g_windowRuntime);
    g_window = Spawn({KORVEL_BINARY});
    WaitForWindow(g_windowRuntime + "/Korvel.channel");
    return true;
});

const AfterFigures kWindowEnded([] {
    ::kill(g_window, SIGTERM);
    Wait(g_window);
    ::unlink((g_windowRuntime + "/Korvel.channel").c_str());
    ::rmdir(g_windowRuntime.c_str());
});

const FigureLine kDoneStart("-done start with a window running", "BM_DoneStartWithWindowRunning",
                            "/bin/true start", "BM_TrueStart");
const FigureLine kColdStart("cold start to Korvel's window answering", "BM_ColdStartToWindowShown",
                            "an empty QDialog's", "BM_EmptyDialogColdStart");
const FigureLine kColdStartLabel("cold start to Korvel's window answering",
                                 "BM_ColdStartToWindowShown", "the QDialog's with one label",
                                 "BM_OneLabelDialogColdStart");

const FigureLine kColdStartCpu([](const FigureReporter& figures) {
    const FigureReporter::Figure* korvel = figures.Find("BM_ColdStartToWindowShown");
    const FigureReporter::Figure* label = figures.Find("BM_OneLabelDialogColdStart");
    if (korvel != nullptr && label != nullptr) {
        FigureReporter::Print("CPU of a cold start to Korvel's window answering",
                              korvel->counters.at("cpu_ms"), "ms", "the QDialog's with one label",
                              label->counters.at("cpu_ms"), "ms");
    }
});

} // namespace
