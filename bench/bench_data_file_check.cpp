// The check of a flash file before a write, beside just reading the file: a
// 32 KiB image as Intel Hex, sixteen bytes a record, as avr-gcc's tools
// write it. The check may take at most as long again as the read.

#include "figures.h"
#include "operations/data_file_check.h"
#include "platform/file_contents.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kImageBytes = 32 * 1024;

// Builds one Intel Hex line: length, address, type and data in hex, then a checksum that brings
// the sum of all its bytes to 0 modulo 256.
std::string Record(unsigned type, unsigned address, const unsigned char* data, unsigned length)
{
    // Sixteen data bytes need 44 characters and the closing zero; more than 25 would not fit.
    char text[64];
    unsigned sum = length + (address >> 8) + (address & 0xFF) + type;
    int at = std::snprintf(text, sizeof text, ":%02X%04X%02X", length, address & 0xFFFF, type);
    for (unsigned i = 0; i < length; ++i) {
        at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "%02X", data[i]);
        sum += data[i];
    }
    // The outer mask matters when the sum's low byte is 0: 0x100 becomes 00 and stays two digits.
    // The end record has the sum 1, so its checksum is FF.
    std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "%02X\n",
                  (0x100 - (sum & 0xFF)) & 0xFF);
    return text;
}

std::string HexImage()
{
    std::string text;
    unsigned char data[16];
    // 2048 records, the last at address 0x7FF0, so the 16-bit address field is enough.
    for (unsigned address = 0; address < kImageBytes; address += 16) {
        for (unsigned i = 0; i < 16; ++i) {
            // The factor is odd, so 256 bytes in a row are all different: 11, 48, 85 and so on,
            // cut to eight bits.
            data[i] = static_cast<unsigned char>((address + i) * 37 + 11);
        }
        text += Record(0, address, data, 16);
    }
    return text + Record(1, 0, nullptr, 0);
}

// The image in a file of its own for the run.
class ImageFile
{
public:
    ImageFile()
    {
        char name[] = "/tmp/korvel-bench-XXXXXX.hex";
        // The 4 is the length of ".hex", which mkstemps leaves alone while it fills in the X's. On
        // failure m_path stays empty and the destructor removes nothing.
        const int fd = ::mkstemps(name, 4);
        if (fd >= 0) {
            ::close(fd);
            m_path = name;
            std::ofstream(m_path, std::ios::binary) << HexImage();
        }
    }
    ~ImageFile()
    {
        if (!m_path.empty()) {
            std::remove(m_path.c_str());
        }
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const ImageFile& Image()
{
    // Built at the first call and shared by both benchmarks; its destructor deletes the file when
    // the process exits.
    static const ImageFile image;
    return image;
}

void BM_ReadHexFile(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFileContents(Image().Path()));
    }
}

void BM_ReadAndCheckHexFile(benchmark::State& state)
{
    // Declared outside the loop so that the last pass's result can be tested after the timing.
    DataFileCheck check;
    for (auto _ : state) {
        const FileContents contents = ReadFileContents(Image().Path());
        check = CheckDataFile(contents.bytes, DataFormat::IntelHex, 32768, "flash");
        benchmark::DoNotOptimize(check);
    }
    // A check that gave up early would look fast, so the run counts only if all 32768 bytes were
    // seen.
    if (!check.Usable() || check.dataBytes != kImageBytes) {
        state.SkipWithError("the image did not pass the check");
    }
    state.counters["data bytes"] = static_cast<double>(check.dataBytes);
}

BENCHMARK(BM_ReadHexFile)->Apply(AsFigure);
BENCHMARK(BM_ReadAndCheckHexFile)->Apply(AsFigure);

const FigureLine kCheck("reading and checking a 32 KiB image as Intel Hex (goal: ratio 2 at most)",
                        "BM_ReadAndCheckHexFile", "reading the file", "BM_ReadHexFile");

} // namespace
