// Scanning avrdude.conf into records, beside reading the same file and
// counting its lines. The scans must stay linear in the file's size: the
// synthetic runs repeat the real file's definitions 1 to 8 times.

#include "catalogue/config_scan.h"
#include "figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr const char* kConfiguration = "/etc/avrdude.conf";

// The whole file in one read, as the program reads it.
std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void BM_ReadAndCountLines(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string text = ReadFile(kConfiguration);
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
    }
}

void BM_ReadAndScanIntoRecords(benchmark::State& state)
{
    std::size_t records = 0;
    for (auto _ : state) {
        const std::string text = ReadFile(kConfiguration);
        const auto programmers = ScanProgrammers(text);
        const auto parts = ScanParts(text);
        records = programmers.size() + parts.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}

void BM_ScanRepeatedFile(benchmark::State& state)
{
    const std::string once = ReadFile(kConfiguration);
    std::string text;
    for (int i = 0; i < state.range(0); ++i) {
        text += once;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanProgrammers(text));
        benchmark::DoNotOptimize(ScanParts(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_ReadAndCountLines)->Apply(AsFigure);
BENCHMARK(BM_ReadAndScanIntoRecords)->Apply(AsFigure);
BENCHMARK(BM_ScanRepeatedFile)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

const FigureLine kScan("scan of /etc/avrdude.conf into records", "BM_ReadAndScanIntoRecords",
                       "reading it and counting its lines", "BM_ReadAndCountLines");

} // namespace
