// Programmer records from any avrdude.conf text.

#include "catalogue/config_scan.h"
#include "fuzz_support.h"

KORVEL_FUZZ_ENTRY
{
    for (const ProgrammerEntry& entry : ScanProgrammers(AsText(data, size))) {
        // Identifiers are what stands between two double quotes.
        FUZZ_CHECK(entry.id.find('"') == std::string::npos);
        FUZZ_CHECK(entry.id.size() < size);
    }
    return 0;
}
