// A job's road, timed: from the call of RunAvrdude to avrdude running (a stub
// that notes the time), and from the stub's exit to WM_JOB_DONE handled by
// the main window, beside a bare "/bin/sh -c true" in the same run.
// Run with QT_QPA_PLATFORM=offscreen or on a display.

#include "app/main_dlg.h"
#include "figures.h"
#include "platform/posted_message.h"
#include "resources/resource_ids.h"
#include "running_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

// Times jobs by running them one after another in a live window, with a stub in place of avrdude.
// RunOneJob deletes the stamp file, calls RunAvrdude and spins the watch's event loop until the
// filter sees WM_JOB_DONE or a guard timer fires, then sets the stub's stamps against the times
// noted here. Two benchmarks run that same job and report one half of its result. They share
// g_rig, which the set-up step has to fill first.
extern char** environ;

namespace {

// The stub's stamps and these values are subtracted from each other, so they have to come from the
// same clock. 2 s and 5 ns give 2000000005.
long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Quits a loop when the notice of a finished job reaches the window, and
// notes when.
class JobDoneWatch : public QObject
{
public:
    explicit JobDoneWatch(QObject* window) { window->installEventFilter(this); }
    QEventLoop loop;
    long long handledAt = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == static_cast<QEvent::Type>(WM_JOB_DONE)) {
            handledAt = Now();
            loop.quit();
        }
        // Quitting only marks the loop to end, and false passes the event on, so the window's own
        // handler still runs before exec returns.
        return false;
    }
};

// Members are destroyed from the last to the first: the watch goes before the window it filters,
// and the folders outlast both.
struct Rig
{
    QTemporaryDir programDir;
    QTemporaryDir bin;
    std::unique_ptr<RunningWindow> running;
    std::unique_ptr<JobDoneWatch> watch;
};

Rig* g_rig = nullptr;

// One job; returns {stub started - call, job done handled - stub exit} in ns,
// or {-1, -1} when the job did not come back.
std::pair<long long, long long> RunOneJob()
{
    // Without this, a job that wrote no stamps would be measured with those of the job before.
    QFile::remove(g_rig->bin.filePath("stamps"));
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &g_rig->watch->loop, &QEventLoop::quit);
    guard.start(10000);
    // Zero means no notice yet. If the guard ends the loop after 10 s it is still zero, and the
    // job counts as failed.
    g_rig->watch->handledAt = 0;
    const long long called = Now();
    g_rig->running->Window()->RunAvrdude(JobRecord{}, "-e");
    g_rig->watch->loop.exec();
    QFile stamps(g_rig->bin.filePath("stamps"));
    long long started = 0;
    long long exiting = 0;
    if (g_rig->watch->handledAt == 0 || !stamps.open(QIODevice::ReadOnly) ||
        std::sscanf(stamps.readAll().constData(), "%lld %lld", &started, &exiting) != 2) {
        return {-1, -1};
    }
    // With the call at 1000, stamps of 4000 and 9000 and the notice at 9500, the result is 3000
    // and 500.
    return {started - called, g_rig->watch->handledAt - exiting};
}

void BM_BareShellStart(benchmark::State& state)
{
    char sh[] = "/bin/sh";
    char c[] = "-c";
    char command[] = "true";
    char* argv[] = {sh, c, command, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn(&pid, sh, nullptr, nullptr, argv, environ);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

void BM_RunAvrdudeToAvrdudeRunning(benchmark::State& state)
{
    for (auto _ : state) {
        const auto [toStart, toDone] = RunOneJob();
        if (toStart < 0) {
            state.SkipWithError("the job did not come back");
            break;
        }
        state.SetIterationTime(static_cast<double>(toStart) / 1e9);
    }
}

void BM_AvrdudeExitToJobDoneHandled(benchmark::State& state)
{
    for (auto _ : state) {
        const auto [toStart, toDone] = RunOneJob();
        if (toDone < 0) {
            state.SkipWithError("the job did not come back");
            break;
        }
        state.SetIterationTime(static_cast<double>(toDone) / 1e9);
    }
}

BENCHMARK(BM_BareShellStart)->UseRealTime()->Iterations(50)->Apply(AsFigure);
BENCHMARK(BM_RunAvrdudeToAvrdudeRunning)->UseManualTime()->Iterations(20)->Apply(AsFigure);
BENCHMARK(BM_AvrdudeExitToJobDoneHandled)->UseManualTime()->Iterations(20)->Apply(AsFigure);

std::unique_ptr<QApplication> g_application;

const BeforeFigures kWindowRunning([](int& argc, char** argv) {
    g_application = std::make_unique<QApplication>(argc, argv);
    g_rig = new Rig;
    Rig& rig = *g_rig;
    QFile::link(KORVEL_STUB_AVRDUDE, rig.bin.filePath("avrdude"));
    // The stub's folder comes first, so its link is found before an installed avrdude. The
    // environment is set before the window starts, so that processes started from it inherit it.
    qputenv("PATH", rig.bin.path().toLocal8Bit() + ":" + qgetenv("PATH"));
    qputenv("KORVEL_BENCH_STAMPS", rig.bin.filePath("stamps").toLocal8Bit());
    rig.running = std::make_unique<RunningWindow>(rig.programDir.path(), std::nullopt);
    if (!rig.running->Start()) {
        std::fprintf(stderr, "the main window did not start listening\n");
        return false;
    }
    rig.watch = std::make_unique<JobDoneWatch>(rig.running->Window());
    return true;
});

const AfterFigures kWindowEnded([] {
    // The window goes before the application, since widgets must not outlive the QApplication.
    delete g_rig;
    g_rig = nullptr;
    g_application.reset();
});

// The second and fourth names must match the benchmark functions exactly, or the line reports a
// figure as missing.
const FigureLine kToRunning("job from RunAvrdude to avrdude running",
                            "BM_RunAvrdudeToAvrdudeRunning", "a bare /bin/sh -c true",
                            "BM_BareShellStart");
const FigureLine kToHandled("job from avrdude's exit to the notice handled",
                            "BM_AvrdudeExitToJobDoneHandled", "a bare /bin/sh -c true",
                            "BM_BareShellStart");

} // namespace
