/*
 * Turns byte counts into the text of the fill note, with grouped digits and a rounded share.
 */
#include "operations/file_fill_text.h"

std::string WithThousands(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in "32768" before the 7,
        // with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string ByteCountText(std::uint64_t count)
{
    return WithThousands(count) + (count == 1 ? " byte" : " bytes");
}

std::string FileFillText(std::uint64_t dataBytes, std::optional<std::uint64_t> memorySize)
{
    // A size of 0 is treated as no size, which also avoids dividing by it.
    if (!memorySize || *memorySize == 0) {
        return WithThousands(dataBytes) + " bytes";
    }
    // In long double: a file's size times 100 cannot overflow it.
    const long double share = static_cast<long double>(dataBytes) * 100 / *memorySize;
    // Adding a half before cutting off rounds to nearest: 1,234 of 32,768 is 3.77, so 4%.
    const auto percent = static_cast<std::uint64_t>(share + 0.5L);
    const std::string shown = percent == 0 && dataBytes > 0 ? "<1%" : std::to_string(percent) + "%";
    return WithThousands(dataBytes) + " of " + WithThousands(*memorySize) + " bytes, " + shown;
}
