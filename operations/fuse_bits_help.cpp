#include "operations/fuse_bits_help.h"

#include "catalogue/text_helpers.h"
#include "operations/bit_codec.h"
#include "operations/fuse_bit_roles.h"

#include <algorithm>

namespace {

constexpr int kBits = 8;

// "RSTDISBL External reset disable", or the name alone when the header gives
// no comment.
std::string NameAndComment(const FuseBit& bit)
{
    return bit.comment.empty() ? bit.name : bit.name + " " + bit.comment;
}

// The eight digits of a bit text that holds one byte and nothing else.
std::string_view SingleByteDigits(std::string_view bitText)
{
    bitText = TrimSpaces(bitText);
    const bool binary =
        std::all_of(bitText.begin(), bitText.end(), [](char c) { return c == '0' || c == '1'; });
    return bitText.size() == kBits && binary ? bitText : std::string_view();
}

} // namespace

std::string DescribeFuseBits(const FuseByte& byte, std::string_view bitText)
{
    const std::string_view digits = SingleByteDigits(bitText);
    std::string text = byte.title + " (0 = programmed)";
    for (int position = kBits - 1; position >= 0; --position) {
        const FuseBit* bit = byte.BitAt(position);
        text += '\n';
        text += static_cast<char>('0' + position);
        text += ' ';
        text += bit != nullptr ? NameAndComment(*bit) : std::string("(unused)");
        text += ": ";
        if (digits.empty()) {
            text += "unknown";
        } else {
            text += digits[kBits - 1 - position] == '0' ? "programmed" : "unprogrammed";
        }
    }
    if (byte.factoryDefault) {
        text += "\nFactory default: " + BytesToBits(std::string(1, char(*byte.factoryDefault)));
    }
    return text;
}

std::vector<RiskyFuseBit> RiskyFuseBits(const FuseByte& byte, std::string_view bytes)
{
    std::vector<RiskyFuseBit> risky;
    for (const FuseBit& bit : byte.bits) {
        const FuseBitRole role = RoleOfFuseBit(bit.name);
        // RSTDISBL turns the reset pin, which ISP needs, into a port pin;
        // DWEN hands it to debugWIRE; without SPIEN the chip no longer
        // answers over ISP.
        bool riskyState = false;
        if (role == FuseBitRole::ResetDisable || role == FuseBitRole::DebugWire) {
            riskyState = true;
        } else if (role != FuseBitRole::SerialProgramming) {
            continue;
        }
        const bool reached = std::any_of(bytes.begin(), bytes.end(), [&](char value) {
            const bool programmed = (static_cast<unsigned char>(value) >> bit.position & 1u) == 0;
            return programmed == riskyState;
        });
        const bool listed = std::any_of(risky.begin(), risky.end(), [&](const RiskyFuseBit& entry) {
            return entry.bit->position == bit.position;
        });
        if (reached && !listed) {
            risky.push_back({&bit, riskyState});
        }
    }
    std::sort(risky.begin(), risky.end(), [](const RiskyFuseBit& a, const RiskyFuseBit& b) {
        return a.bit->position > b.bit->position;
    });
    return risky;
}
