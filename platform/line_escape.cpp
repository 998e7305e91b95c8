/*
 * Percent-escaping that keeps arbitrary bytes on one line, and its strict inverse. Both directions
 * share one test for the bytes that may not stand raw, so what the writer escapes the reader
 * refuses to take unescaped.
 */
#include "platform/line_escape.h"

#include "catalogue/text_helpers.h"

namespace {

bool NeedsEscape(unsigned char byte)
{
    // '%' belongs here because it starts an escape: a literal "%41" goes out as "%2541", or it
    // would come back as "A".
    return byte < 0x20 || byte == 0x7f || byte == '%';
}

} // namespace

std::string EscapeForLine(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            escaped += '%';
            AppendHexByte(escaped, byte);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapeLine(std::string_view escaped)
{
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(escaped[i]);
        if (byte != '%') {
            // Raw control characters are never written; seeing one means the
            // sender is no start of Korvel's.
            if (NeedsEscape(byte)) {
                return std::nullopt;
            }
            text += escaped[i];
            continue;
        }
        // Both digits must lie inside the text: one that ends in "%4" gives -1 and is refused.
        // "%0A" gives 0 * 16 + 10, a line feed.
        const int high = i + 2 < escaped.size() ? HexDigitValue(escaped[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(escaped[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}
