// The check of bit text typed into a page's box before a write. The first
// byte of the input is the number of bytes asked for, the rest the text.

#include "catalogue/text_helpers.h"
#include "fuzz_support.h"
#include "operations/bit_codec.h"
#include "operations/bit_text_check.h"

#include <string>

KORVEL_FUZZ_ENTRY
{
    if (size == 0) {
        return 0;
    }
    const std::size_t bytes = data[0] % 8;
    const std::string_view text = AsText(data + 1, size - 1);
    if (!IsBitText(text, bytes)) {
        FUZZ_CHECK(!BitTextRule(bytes).empty());
        return 0;
    }
    // A text that passes is exactly the bit text of its bytes: it reads back
    // as itself, blanks around it aside, and has the count asked for.
    const std::string values = BitsToBytes(text);
    FUZZ_CHECK(!values.empty());
    FUZZ_CHECK(bytes == 0 || values.size() == bytes);
    FUZZ_CHECK(BytesToBits(values) == TrimSpaces(text));
    FUZZ_CHECK(BitsToImmediate(text).size() == 5 * values.size() - 1);
    return 0;
}
