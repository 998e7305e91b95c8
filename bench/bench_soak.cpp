// A hundred jobs back to back in a running window with a stub avrdude, half
// of them closed while their avrdude still runs: what is left afterwards
// (processes, zombies, open files) and how resident memory grew, beside the
// state after the first job. Run with QT_QPA_PLATFORM=offscreen or on a
// display.

#include "figures.h"
#include "job_soak.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

JobSoak* g_soak = nullptr;

void BM_HundredJobsBackToBack(benchmark::State& state)
{
    for (auto _ : state) {
        const auto figures = g_soak->Run(100);
        if (!figures) {
            state.SkipWithError("a job did not start or did not come back");
            break;
        }
        state.SetIterationTime(figures->seconds);
        state.counters["fds_first"] = figures->fdsAfterFirstJob;
        state.counters["fds_last"] = figures->fdsAfterLastJob;
        state.counters["rss_growth_kB"] =
            static_cast<double>(figures->rssAfterLastJobKb - figures->rssAfterFirstJobKb);
        state.counters["children_left"] = figures->childrenLeft;
        state.counters["zombies_left"] = figures->zombiesLeft;
        state.counters["job_processes_left"] = figures->jobProcessesLeft;
    }
}

BENCHMARK(BM_HundredJobsBackToBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

std::unique_ptr<QApplication> g_application;

const BeforeFigures kWindowRunning([](int& argc, char** argv) {
    g_application = std::make_unique<QApplication>(argc, argv);
    g_soak = new JobSoak;
    if (!g_soak->Start()) {
        std::fprintf(stderr, "the main window did not start listening\n");
        return false;
    }
    return true;
});

const AfterFigures kWindowEnded([] {
    delete g_soak;
    g_soak = nullptr;
    g_application.reset();
});

const FigureLine kSoak([](const FigureReporter& figures) {
    const FigureReporter::Figure* soakFigure = figures.Find("BM_HundredJobsBackToBack");
    if (soakFigure == nullptr) {
        std::printf("figure: soak of 100 jobs missing\n");
        return;
    }
    const auto& counters = soakFigure->counters;
    FigureReporter::Print("soak of 100 jobs, resident memory growth",
                          counters.at("rss_growth_kB") / 1024.0, "MB", "the limit", 2.0, "MB");
    FigureReporter::Print("soak of 100 jobs, open files after the last job",
                          counters.at("fds_last"), "fds", "after the first job",
                          counters.at("fds_first"), "fds");
    // Children (zombies among them) and the jobs' own processes.
    FigureReporter::Print("soak of 100 jobs, processes left",
                          counters.at("children_left") + counters.at("job_processes_left"),
                          "processes", "before the first job", 0, "processes");
});

} // namespace
