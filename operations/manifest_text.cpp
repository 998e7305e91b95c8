#include "operations/manifest_text.h"

#include "catalogue/text_helpers.h"

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is
// none (a stray continuation byte, an overlong form, a surrogate, a code
// beyond U+10FFFF, a sequence cut short).
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return 1;
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const bool outside = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                         (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
    return outside ? 0 : length;
}

} // namespace

std::string ManifestCharacterFault(std::string_view line)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\r') {
            return "a carriage return: the manifest's lines end in a line feed alone";
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return "a control character (byte " + HexByteText(c) + ")";
        }
        const std::size_t length = Utf8Length(line, i);
        if (length == 0) {
            return "byte " + HexByteText(c) + ", not UTF-8 text";
        }
        i += length;
    }
    return {};
}

std::string ManifestValueFault(std::string_view value)
{
    // A line end first: a value holding one would end its line early.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return "a line end";
    }
    if (value.empty()) {
        return "nothing";
    }
    if (IsBlank(value.front())) {
        return "a blank at its start";
    }
    return ManifestCharacterFault(value);
}
