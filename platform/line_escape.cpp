#include "platform/line_escape.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || byte == '%';
}

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

} // namespace

std::string EscapeForLine(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0f];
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
        const int high = i + 2 < escaped.size() ? HexValue(escaped[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(escaped[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}
