#include "platform/open_file_request.h"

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

std::string EncodeOpenFileRequest(std::string_view absolutePath)
{
    std::string request(kOpenFileRequestPrefix);
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            request += '%';
            request += kHexDigits[byte >> 4];
            request += kHexDigits[byte & 0x0f];
        } else {
            request += c;
        }
    }
    request += '\n';
    return request;
}

std::optional<std::string> ReadOpenFileRequest(std::string_view line)
{
    if (!line.starts_with(kOpenFileRequestPrefix) || !line.ends_with('\n')) {
        return std::nullopt;
    }
    const std::string_view encoded =
        line.substr(kOpenFileRequestPrefix.size(), line.size() - kOpenFileRequestPrefix.size() - 1);
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(encoded[i]);
        if (byte != '%') {
            // Raw control characters are never written; seeing one means the
            // sender is no start of Korvel's.
            if (NeedsEscape(byte)) {
                return std::nullopt;
            }
            path += encoded[i];
            continue;
        }
        const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(encoded[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    return path;
}
