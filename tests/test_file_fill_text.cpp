#include "operations/file_fill_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(FileFillText, BytesAgainstTheMemoryInWholePercent)
{
    struct Case
    {
        std::uint64_t bytes;
        std::optional<std::uint64_t> memory;
        const char* text;
    };
    const Case cases[] = {
        {1234, 32768, "1,234 of 32,768 bytes, 4%"},
        {32768, 32768, "32,768 of 32,768 bytes, 100%"},
        {8193, 8192, "8,193 of 8,192 bytes, 100%"}, // rounds, never hides the excess
        {9000, 8192, "9,000 of 8,192 bytes, 110%"}, // a file too big says so
        {1, 262144, "1 of 262,144 bytes, <1%"},     // some data is never 0%
        {0, 512, "0 of 512 bytes, 0%"},
        {164, 32768, "164 of 32,768 bytes, 1%"},    // 0.5% rounds up
        {1234567, std::nullopt, "1,234,567 bytes"}, // no part chosen
        {999, 0, "999 bytes"},                      // a part without the memory
        {4096, 4096000, "4,096 of 4,096,000 bytes, <1%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileFillText(c.bytes, c.memory), c.text) << c.bytes;
    }
}

} // namespace
