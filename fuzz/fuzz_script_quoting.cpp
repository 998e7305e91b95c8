// Any value, quoted for the job script, is read back by sh as exactly that
// value, one word, with nothing expanded.

#include "fuzz_support.h"
#include "jobs/script_quoting.h"
#include "jobs/shell_words.h"

#include <string>
#include <vector>

KORVEL_FUZZ_ENTRY
{
    const std::string_view value = AsText(data, size);
    // A command line cannot carry a zero byte at all.
    if (value.find('\0') != std::string_view::npos) {
        return 0;
    }
    const std::vector<std::string> expected{std::string(value)};
    for (const std::string& quoted : {QuoteArgument(value), QuoteAlways(value)}) {
        const auto words = ReadShellWords(quoted);
        FUZZ_CHECK(words.has_value() && *words == expected);
    }
    return 0;
}
