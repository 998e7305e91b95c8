/*
 * Converts between bytes and bit text, and from bit text to avrdude's value list. BytesToBits
 * writes a strict form, while BitsToBytes accepts any text and turns each blank-separated group
 * into one byte, so bad input shows up as a wrong byte and not as an error. ResultFileBits and
 * BitsToImmediate are built on these two.
 */
#include "operations/bit_codec.h"

#include "catalogue/text_helpers.h"

#include <cstdint>

namespace {

bool IsStrtoulSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A group read as strtoul(group, nullptr, 2) reads it: leading white space,
// one optional sign, binary digits up to the first other character;
// saturating at all ones, a minus sign negating modulo 2^32.
std::uint32_t ReadBinary(std::string_view group)
{
    std::size_t i = 0;
    while (i < group.size() && IsStrtoulSpace(group[i])) {
        ++i;
    }
    bool negative = false;
    if (i < group.size() && (group[i] == '+' || group[i] == '-')) {
        negative = group[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    bool overflow = false;
    for (; i < group.size() && (group[i] == '0' || group[i] == '1'); ++i) {
        // Tested before the shift, while the bit about to be lost is still there: in a group of
        // ones the 33rd digit sets it, 32 do not.
        overflow = overflow || (value & 0x80000000u) != 0;
        value = (value << 1) | static_cast<std::uint32_t>(group[i] - '0');
    }
    // Saturation comes before the sign, so an overflowing group with a minus also gives all ones.
    if (overflow) {
        return 0xFFFFFFFFu;
    }
    return negative ? 0u - value : value;
}

} // namespace

std::string BytesToBits(std::string_view bytes)
{
    std::string bits;
    bits.reserve(bytes.size() * 9);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        for (int bit = 7; bit >= 0; --bit) {
            bits += ((value >> bit) & 1u) != 0 ? '1' : '0';
        }
        bits += ' ';
    }
    if (!bits.empty()) {
        bits.pop_back();
    }
    return bits;
}

std::string ResultFileBits(std::string_view contents)
{
    if (contents.size() > kLargestResultFile) {
        return {};
    }
    return BytesToBits(contents);
}

std::string BitsToBytes(std::string_view bits)
{
    std::string bytes;
    std::size_t at = 0;
    while (at < bits.size()) {
        if (bits[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = bits.find(' ', at);
        if (end == std::string_view::npos) {
            end = bits.size();
        }
        // Bits above the eighth are dropped: "100000001" is 257 and gives 0x01. A group that
        // starts with no digit, such as "x1", reads as 0 and still adds a byte.
        bytes += static_cast<char>(ReadBinary(bits.substr(at, end - at)) & 0xFFu);
        at = end;
    }
    return bytes;
}

std::string BitsToImmediate(std::string_view bits)
{
    std::string list;
    for (const char byte : BitsToBytes(bits)) {
        list += HexByteText(static_cast<unsigned char>(byte)) + ',';
    }
    if (!list.empty()) {
        list.pop_back();
    }
    return list;
}
