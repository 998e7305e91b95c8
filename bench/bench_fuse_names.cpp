// The fuse names of a part: the first look-up (avr/io.h and the part's
// header read and parsed) beside reading the same two files, and what each
// 200 ms refresh of the Fuse Bits page costs once the part is known.

#include "catalogue/fuse_names.h"
#include "operations/fuse_bits_help.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void BM_ReadIoHeaderAndPartHeader(benchmark::State& state)
{
    const std::string avr = std::string(kAvrLibcIncludeDir) + "avr/";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFile(avr + "io.h").size() +
                                 ReadFile(avr + "iom328p.h").size());
    }
}

void BM_FirstLookUp(benchmark::State& state)
{
    for (auto _ : state) {
        FuseNames names;
        benchmark::DoNotOptimize(names.Byte("ATmega328P", "hfuse"));
    }
}

void BM_RefreshTickOfAKnownPart(benchmark::State& state)
{
    FuseNames names;
    if (names.Byte("ATmega328P", "hfuse") == nullptr) {
        state.SkipWithError("avr-libc missing");
        return;
    }
    for (auto _ : state) {
        const FuseByte* byte = names.Byte("ATmega328P", "hfuse");
        benchmark::DoNotOptimize(DescribeFuseBits(*byte, "11011001"));
    }
}

} // namespace

BENCHMARK(BM_ReadIoHeaderAndPartHeader)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FirstLookUp)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RefreshTickOfAKnownPart)->Unit(benchmark::kMicrosecond)->Repetitions(5);
