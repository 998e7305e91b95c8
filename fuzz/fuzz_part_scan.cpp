// Part records from any avrdude.conf text.

#include "catalogue/config_scan.h"
#include "fuzz_support.h"

KORVEL_FUZZ_ENTRY
{
    for (const PartEntry& entry : ScanParts(AsText(data, size))) {
        FUZZ_CHECK(entry.id.find('"') == std::string::npos);
        FUZZ_CHECK(entry.desc.size() < size);
    }
    return 0;
}
