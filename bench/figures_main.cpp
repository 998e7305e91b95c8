// The one main of the benchmark programs; see figures.h.

#include "figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

namespace {

struct Steps
{
    std::vector<std::function<bool(int&, char**)>> before;
    std::vector<std::function<void(const FigureReporter&)>> lines;
    std::vector<std::function<void()>> after;
};

// Filled while the programs' namespace-scope objects are made, so it is
// made on first use rather than in an order between files.
Steps& Registered()
{
    static Steps steps;
    return steps;
}

} // namespace

BeforeFigures::BeforeFigures(std::function<bool(int&, char**)> step)
{
    Registered().before.push_back(std::move(step));
}

AfterFigures::AfterFigures(std::function<void()> step)
{
    Registered().after.push_back(std::move(step));
}

FigureLine::FigureLine(std::function<void(const FigureReporter&)> print)
{
    Registered().lines.push_back(std::move(print));
}

FigureLine::FigureLine(std::string what, std::string name, std::string baseline,
                       std::string baselineName)
    : FigureLine([=](const FigureReporter& figures) {
          figures.PrintTimes(what, name, baseline, baselineName);
      })
{
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Steps& steps = Registered();
    for (const auto& step : steps.before) {
        if (!step(argc, argv)) {
            return 1;
        }
    }
    FigureReporter figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
    for (const auto& line : steps.lines) {
        line(figures);
    }
    for (auto step = steps.after.rbegin(); step != steps.after.rend(); ++step) {
        (*step)();
    }
    return 0;
}
