#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The console report, keeping beside it each benchmark's figure: the median
// of its repetitions (or its one run) in milliseconds, with its counters. A
// benchmark program ends by printing its figures beside their baselines as
// summary lines, which scripts/bench gathers at the end of its output.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    // Without colours, so that scripts/bench can pick out the lines.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    struct Figure
    {
        double milliseconds = 0;
        benchmark::UserCounters counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (median || single)) {
                const double seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_figures[run.run_name.function_name] = {seconds * 1e3, run.counters};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The figure of the benchmark function `name`, or nullptr when it failed
    // or did not run.
    const Figure* Find(const std::string& name) const
    {
        const auto found = m_figures.find(name);
        return found == m_figures.end() ? nullptr : &found->second;
    }

    // A summary line: a figure beside its baseline and their ratio.
    static void Print(const std::string& what, double value, const char* unit,
                      const std::string& baseline, double baselineValue, const char* baselineUnit)
    {
        std::printf("figure: %s %.3f %s | baseline: %s %.3f %s | ", what.c_str(), value, unit,
                    baseline.c_str(), baselineValue, baselineUnit);
        if (baselineValue != 0) {
            std::printf("ratio %.2f\n", value / baselineValue);
        } else {
            std::printf("ratio n/a\n");
        }
    }

    // The summary line of two benchmarks' times; says so when one is missing.
    void PrintTimes(const std::string& what, const std::string& name, const std::string& baseline,
                    const std::string& baselineName) const
    {
        const Figure* figure = Find(name);
        const Figure* base = Find(baselineName);
        if (figure == nullptr || base == nullptr) {
            std::printf("figure: %s missing | baseline: %s %s\n", what.c_str(), baseline.c_str(),
                        base == nullptr ? "missing" : "");
            return;
        }
        Print(what, figure->milliseconds, "ms", baseline, base->milliseconds, "ms");
    }

private:
    std::map<std::string, Figure> m_figures;
};

// Every benchmark program shares one main (figures_main.cpp): it reads the
// benchmark flags, runs the set-up steps in the order they were registered,
// the benchmarks with a FigureReporter, then the summary lines, then the
// tear-down steps in reverse order. A program registers its steps with these
// objects at namespace scope.

// A step before the benchmarks, given the command line that is left after
// the benchmark flags (for a QApplication). False ends the program with
// status 1; the step says why on stderr.
struct BeforeFigures
{
    explicit BeforeFigures(std::function<bool(int& argc, char** argv)> step);
};

// A step after the summary, such as ending a window the benchmarks used.
struct AfterFigures
{
    explicit AfterFigures(std::function<void()> step);
};

// A summary line, or several, printed from the figures of the run.
struct FigureLine
{
    explicit FigureLine(std::function<void(const FigureReporter&)> print);
    // The usual line: the time of benchmark `name` beside that of
    // `baselineName`, with their ratio.
    FigureLine(std::string what, std::string name, std::string baseline, std::string baselineName);
};

// The repetitions of a figure that is a ratio: its median decides, so that
// one noisy repetition does not.
constexpr int kFigureRepetitions = 5;

// For BENCHMARK(...)->Apply(AsFigure): milliseconds, kFigureRepetitions
// repetitions, only their aggregates reported.
inline void AsFigure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(kFigureRepetitions)
        ->ReportAggregatesOnly(true);
}
