/*
 * Low-level text routines: keyed extraction, blank trimming, number reading and writing, and path
 * and date helpers. Extraction runs on one byte search that picks its scan byte from a table built
 * at compile time. The view-returning functions point into the caller's text and own nothing, so
 * that text must outlive their results. The number readers bound their running value at each
 * digit, so long input cannot overflow them.
 */
#include "catalogue/text_helpers.h"

#include "platform/program_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

// How common a byte is in configuration text: 0 for rare bytes, higher for
// ones that occur on nearly every line.
constexpr std::array<unsigned char, 256> MakeCommonness()
{
    // Bytes missing from the list keep 0 and so count as rarest. The position in the list gives
    // the rest: 'z' gets 1, the space 38.
    std::array<unsigned char, 256> commonness{};
    constexpr std::string_view kByCommonness = "zqjkvbwyfgp,x10.-;=umcdlhrsnioate\"\t\r\n ";
    for (std::size_t i = 0; i < kByCommonness.size(); ++i) {
        commonness[static_cast<unsigned char>(kByCommonness[i])] =
            static_cast<unsigned char>(i + 1);
    }
    return commonness;
}

constexpr std::array<unsigned char, 256> kCommonness = MakeCommonness();

// Whether the bytes at `candidate` are `needle`. The needles are keys of a
// few bytes: comparing them here, ends first, costs less than a call of
// memcmp for each false hit.
bool Matches(const char* candidate, std::string_view needle)
{
    // Reads up to needle.size() bytes from `candidate`, and front() and back() need a needle that
    // is not empty; FindBytes ensures both before it calls.
    if (candidate[0] != needle.front() || candidate[needle.size() - 1] != needle.back()) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < needle.size(); ++i) {
        if (candidate[i] != needle[i]) {
            return false;
        }
    }
    return true;
}

// Byte search for `needle` in `text` from `from`. It scans for the needle's
// rarest byte and compares around each hit, so that a needle that starts
// with a line feed, a blank or a quote does not stop at every line.
std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from)
{
    // The first test keeps the subtraction in the second from wrapping below zero. Together they
    // guarantee at least one possible start, so `last` below never lies before `begin + from`.
    if (from > text.size() || needle.size() > text.size() - from) {
        return std::string_view::npos;
    }
    // An empty needle is found at once. It has to leave here, since the anchor choice below reads
    // needle[0].
    if (needle.empty()) {
        return from;
    }
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < needle.size(); ++i) {
        // On a tie the earlier byte stays the anchor. For "\nid" the ranks are 37, 29 and 23, so
        // the scan looks for 'd' at offset 2.
        if (kCommonness[static_cast<unsigned char>(needle[i])] <
            kCommonness[static_cast<unsigned char>(needle[anchor])]) {
            anchor = i;
        }
    }
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - needle.size()); // last possible start
    const char wanted = needle[anchor];
    for (const char* start = begin + from; start <= last;) {
        // The scanned range holds the anchor positions of the starts from `start` to `last`, both
        // included. A hit therefore always maps back to a candidate whose whole needle lies inside
        // the text.
        const auto* hit = static_cast<const char*>(
            std::memchr(start + anchor, wanted, static_cast<std::size_t>(last - start) + 1));
        if (hit == nullptr) {
            break;
        }
        const char* candidate = hit - anchor;
        if (Matches(candidate, needle)) {
            return static_cast<std::size_t>(candidate - begin);
        }
        // Advances by one byte only, so that a match overlapping the failed candidate is still
        // found.
        start = candidate + 1;
    }
    return std::string_view::npos;
}

} // namespace

std::string_view ExtractBetweenView(std::string_view text, std::string_view key,
                                    std::string_view terminator, std::int32_t* valueStart)
{
    const std::size_t found = FindBytes(text, key, 0);
    if (found == std::string_view::npos) {
        return {};
    }
    const std::size_t start = found + key.size();
    if (valueStart != nullptr) {
        *valueStart = static_cast<std::int32_t>(start);
    }
    // The search begins after the key, so a terminator inside the key does not count. In "a=1;b"
    // the key "a=" and terminator ";" give "1", with 2 as the value's start.
    const std::size_t end = FindBytes(text, terminator, start);
    if (end == std::string_view::npos) {
        return text.substr(start);
    }
    return text.substr(start, end - start);
}

std::string ExtractBetween(std::string_view text, std::string_view key, std::string_view terminator,
                           std::int32_t* valueStart)
{
    return std::string(ExtractBetweenView(text, key, terminator, valueStart));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsIdentifierChar(char c)
{
    // The cast matters: isalnum is undefined for negative values other than EOF, which a plain
    // char above 0x7F can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view StripBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return SkipBlanks(text);
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal gets no end for `b` and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigitValue(char digit)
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

void AppendHexByte(std::string& text, unsigned char byte)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    // The high half goes first: 0xDE appends 'D', then 'E'.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
}

std::string HexByteText(unsigned char byte)
{
    std::string text = "0x";
    AppendHexByte(text, byte);
    return text;
}

std::string ListedWords(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            text += i + 1 == words.size() ? " and " : ", ";
        }
        text += words[i];
    }
    return text;
}

std::optional<unsigned> ReadByteLiteral(std::string_view text)
{
    unsigned base = 10;
    // A bare "0x" is too short for the prefix, stays decimal and is refused at its 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c)) != 0
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + static_cast<unsigned>(digit);
        // Checked after each digit, so `value` is at most 255 before the next step and 255 * 16 +
        // 15 cannot overflow. Leading zeros do no harm: "0x000F" reads as 15.
        if (value > 0xFF) {
            return std::nullopt;
        }
    }
    return value;
}

int LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One more than the largest int: the magnitude of the smallest one, which a negative number
    // may reach.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Capping at each digit keeps number * 10 far inside long long, however many digits
        // follow.
        number = std::min(number * 10 + (text[i] - '0'), kLimit);
    }
    // The sign decides the final bound. With a 32-bit int, "2147483648" gives 2147483647, while
    // "-2147483648" keeps its full value.
    number = negative ? -number : std::min(number, kLimit - 1);
    return static_cast<int>(number);
}

std::string DirectoryOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // slash + 1 keeps the '/', so a file name can be appended directly: "/usr/bin/x" gives
    // "/usr/bin/".
    return std::string(path.substr(0, slash + 1));
}

std::string GetProgramDir()
{
    return DirectoryOf(ExecutablePath());
}

std::string Concat(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

std::string TimeText(const std::tm& time, const char* format)
{
    char text[64];
    // strftime returns 0 when the result and its terminating zero do not fit in 64 bytes; the text
    // is then empty.
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}
