// A memory size from any value text.

#include "catalogue/config_scan.h"
#include "fuzz_support.h"

KORVEL_FUZZ_ENTRY
{
    const std::string_view value = AsText(data, size);
    const std::int32_t read = ReadSize(value);
    // A value without a sign never reads as a negative size.
    if (value.find('-') == std::string_view::npos) {
        FUZZ_CHECK(read >= 0);
    }
    return 0;
}
