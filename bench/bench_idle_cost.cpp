// Idle cost: the CPU time that Korvel's open main window (with the system's
// avrdude.conf, a part and a programmer chosen, so that the refresh has
// labels to keep, and nothing changing) takes over a minute, beside an
// empty Qt dialog with a 200 ms timer of its own, both measured over the same
// minute. KORVEL_IDLE_SECONDS shortens the minute for a trial. Run with a
// display, or with QT_QPA_PLATFORM=offscreen.

#include "figures.h"
#include "window_process.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fstream>
#include <signal.h>

namespace {

// CPU time that process `pid` has had so far, in nanoseconds: the sum over
// its threads of the scheduler's own account, which is finer than clock
// ticks.
long long CpuNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu) {
            total += onCpu;
        }
    }
    ::closedir(dir);
    return total;
}

struct IdleWindow
{
    pid_t pid = -1;
    std::string runtime;
};

IdleWindow StartIdle(const char* program)
{
    IdleWindow window{-1, MakeRuntimeDir()};
    SetRuntimeDir(window.runtime);
    window.pid = Spawn({program});
    WaitForWindow(window.runtime + "/Korvel.channel");
    return window;
}

void Stop(const IdleWindow& window)
{
    ::kill(window.pid, SIGKILL);
    Wait(window.pid);
    ::unlink((window.runtime + "/Korvel.channel").c_str());
    ::rmdir(window.runtime.c_str());
}

// Settings that choose a part and a programmer, beside the program for the
// run, unless the program already has settings of its own. Removed at the end.
class ChosenPart
{
public:
    ChosenPart()
    {
        const std::string program = KORVEL_BINARY;
        m_path = program.substr(0, program.rfind('/') + 1) + "Korvel.ini";
        if (::access(m_path.c_str(), F_OK) == 0) {
            m_path.clear();
            return;
        }
        std::ofstream(m_path)
            << "Device = ATmega328P;\r\nProgrammer = arduino;\r\n"
               "Port = /dev/ttyUSB0;\r\nFileFormat = Intel Hex;\r\nVerify = 1;\r\n";
    }
    ~ChosenPart()
    {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }

private:
    std::string m_path;
};

int IdleSeconds()
{
    const char* seconds = std::getenv("KORVEL_IDLE_SECONDS");
    return seconds != nullptr && std::atoi(seconds) > 0 ? std::atoi(seconds) : 60;
}

// Both windows idle through the same stretch of time, so that whatever else
// the machine does meanwhile falls on both.
void BM_IdleMinute(benchmark::State& state)
{
    const int seconds = IdleSeconds();
    const ChosenPart chosen;
    for (auto _ : state) {
        const IdleWindow korvel = StartIdle(KORVEL_BINARY);
        const IdleWindow dialog = StartIdle(KORVEL_EMPTY_DIALOG);
        // Past the start and the answer to the restore request.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long long korvelBefore = CpuNanoseconds(korvel.pid);
        const long long dialogBefore = CpuNanoseconds(dialog.pid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long long korvelAfter = CpuNanoseconds(korvel.pid);
        const long long dialogAfter = CpuNanoseconds(dialog.pid);
        Stop(korvel);
        Stop(dialog);
        if (korvelBefore < 0 || dialogBefore < 0) {
            state.SkipWithError("a window could not be measured");
            break;
        }
        // Per minute, whatever the stretch measured.
        const double perMinute = 60.0 / seconds;
        state.counters["korvel_cpu_ms"] =
            static_cast<double>(korvelAfter - korvelBefore) / 1e6 * perMinute;
        state.counters["empty_dialog_cpu_ms"] =
            static_cast<double>(dialogAfter - dialogBefore) / 1e6 * perMinute;
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(BM_IdleMinute)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(kFigureRepetitions)
    ->ReportAggregatesOnly(true);

const FigureLine kIdle([](const FigureReporter& figures) {
    if (const FigureReporter::Figure* idle = figures.Find("BM_IdleMinute")) {
        FigureReporter::Print("idle cost of Korvel's window, CPU per minute",
                              idle->counters.at("korvel_cpu_ms"), "ms",
                              "an empty QDialog with a 200 ms timer",
                              idle->counters.at("empty_dialog_cpu_ms"), "ms");
    } else {
        std::printf("figure: idle cost missing\n");
    }
});

} // namespace
