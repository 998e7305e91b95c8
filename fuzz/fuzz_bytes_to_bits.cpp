// Any bytes become bit text that reads back as the same bytes.

#include "fuzz_support.h"
#include "operations/bit_codec.h"

#include <cstdio>
#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string bits = BytesToBits(AsText(data, size));
    FUZZ_CHECK(bits.size() == (size == 0 ? 0 : 9 * size - 1));
    std::string named;
    for (std::size_t i = 0; i < size; ++i) {
        char item[8];
        std::snprintf(item, sizeof(item), i == 0 ? "0x%02X" : ",0x%02X", data[i]);
        named += item;
    }
    FUZZ_CHECK(BitsToImmediate(bits) == named);
    return 0;
}
