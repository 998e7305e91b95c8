// The bit text of any result file's contents.

#include "fuzz_support.h"
#include "operations/bit_codec.h"

#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string bits = ResultFileBits(AsText(data, size));
    const bool taken = size > 0 && size <= kLargestResultFile;
    FUZZ_CHECK(bits.size() == (taken ? 9 * size - 1 : 0));
    FUZZ_CHECK(bits.find_first_not_of("01 ") == std::string::npos);
    return 0;
}
