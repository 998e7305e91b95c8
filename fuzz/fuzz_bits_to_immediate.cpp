// The immediate value list of any bit text, as typed into a page's box.

#include "fuzz_support.h"
#include "operations/bit_codec.h"

#include <cctype>
#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string_view bits = AsText(data, size);
    const std::string list = BitsToImmediate(bits);
    // One item "0xHH" for each blank-separated group, joined by commas.
    std::size_t groups = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        groups += bits[i] != ' ' && (i == 0 || bits[i - 1] == ' ') ? 1 : 0;
    }
    FUZZ_CHECK(list.size() == (groups == 0 ? 0 : 5 * groups - 1));
    for (std::size_t item = 0; item < groups; ++item) {
        const std::string_view text = std::string_view(list).substr(item * 5, 4);
        FUZZ_CHECK(text.substr(0, 2) == "0x");
        for (const char digit : text.substr(2)) {
            FUZZ_CHECK(std::isxdigit(static_cast<unsigned char>(digit)) && !std::islower(digit));
        }
        FUZZ_CHECK(item + 1 == groups || list[item * 5 + 4] == ',');
    }
    return 0;
}
