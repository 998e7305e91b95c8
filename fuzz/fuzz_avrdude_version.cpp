// The version named in any output of avrdude.

#include "fuzz_support.h"
#include "jobs/avrdude_version.h"

KORVEL_FUZZ_ENTRY
{
    const std::string_view output = AsText(data, size);
    const auto version = ParseAvrdudeVersion(output);
    if (version) {
        FUZZ_CHECK(output.find("version ") != std::string_view::npos);
        FUZZ_CHECK(version->major >= 0 && version->minor >= 0);
    }
    TakesSafemodeSwitch(version);
    return 0;
}
