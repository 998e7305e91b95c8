/*
 * Checks bit text strictly and words the rule for the user when the text fails. IsBitText cuts
 * groups off the front of its view and counts them; BitTextRule builds the message for the same
 * byte count, where 0 means the count is unknown.
 */
#include "operations/bit_text_check.h"

#include "catalogue/text_helpers.h"

namespace {

constexpr std::size_t kDigits = 8;
constexpr std::string_view kExample = "11011001";

bool IsGroup(std::string_view group)
{
    if (group.size() != kDigits) {
        return false;
    }
    for (const char c : group) {
        if (c != '0' && c != '1') {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsBitText(std::string_view text, std::size_t bytes)
{
    text = TrimSpaces(text);
    std::size_t groups = 0;
    for (;;) {
        const std::size_t blank = text.find(' ');
        // Without a blank, substr takes the whole rest. Empty text and the gap between two blanks
        // give an empty group, which fails, so at least one group is counted beyond here.
        if (!IsGroup(text.substr(0, blank))) {
            return false;
        }
        ++groups;
        if (blank == std::string_view::npos) {
            break;
        }
        text.remove_prefix(blank + 1);
    }
    return bytes == 0 || groups == bytes;
}

std::string BitTextRule(std::size_t bytes)
{
    const std::size_t shown = bytes == 0 ? 1 : bytes;
    std::string example(kExample);
    for (std::size_t i = 1; i < shown; ++i) {
        example += ' ';
        example += kExample;
    }
    std::string text = "The bit text must be ";
    if (bytes == 1) {
        text += "one byte: eight binary digits (0 or 1), most significant bit first";
    } else {
        text += bytes == 0 ? std::string("one or more bytes") : std::to_string(bytes) + " bytes";
        text += ", one blank between them: eight binary digits (0 or 1) per byte, most significant "
                "bit first";
    }
    return text + ", for example " + example + ".";
}
