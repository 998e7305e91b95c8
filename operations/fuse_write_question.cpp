/*
 * Finds the clock bits a write would flip and words the questions asked before risky fuse and lock
 * writes. ClockBitChanges compares two values of a byte, and its result reaches
 * RiskyFuseWriteQuestion inside FuseWriteConcerns along with the other concerns. The question puts
 * the bits in a list first, then a paragraph for each kind of concern, and ends by asking whether
 * to write all the same.
 */
#include "operations/fuse_write_question.h"

#include "operations/bit_codec.h"
#include "operations/fuse_bit_roles.h"

#include <algorithm>

namespace {

bool Programmed(std::uint8_t value, int position)
{
    // The shift is done before the mask. For 0xDF and position 5, 0xDF >> 5 is 6, whose lowest bit
    // is 0, so the bit is programmed.
    return (value >> position & 1u) == 0;
}

std::string State(bool programmed)
{
    return programmed ? "programmed (0)" : "unprogrammed (1)";
}

std::string NameWithComment(const FuseBit& bit)
{
    return bit.comment.empty() ? bit.name : bit.name + " (" + bit.comment + ")";
}

std::string ClockParagraph(const FuseWriteConcerns& concerns)
{
    const std::string before = BytesToBits(std::string(1, static_cast<char>(concerns.clockBefore)));
    // The base is named because a factory default may differ from what the chip holds now; the
    // user can then judge how far to rely on the list.
    std::string text =
        concerns.clockBase == ClockBase::LastRead
            ? "The clock bits change from the value last read from the chip (" + before + ")."
            : "The clock bits change from the part's factory default (" + before +
                  "), as nothing was read from the chip.";
    return text + " With a clock source that the board does not give, the chip stops until that "
                  "clock is supplied.";
}

// Shared by the fuse and lock questions; `bits` is the wording for what cannot be changed, not a
// bit text.
std::string BootloaderParagraph(std::string_view programmer, std::string_view bits)
{
    return "The programmer \"" + std::string(programmer) +
           "\" talks to a bootloader, which cannot "
           "change " +
           std::string(bits) + ": the write fails or changes nothing.";
}

} // namespace

std::vector<ClockBitChange> ClockBitChanges(const FuseByte& byte, std::uint8_t before,
                                            std::uint8_t after)
{
    // The entries point into byte.bits, so the FuseByte has to outlive the result.
    std::vector<ClockBitChange> changes;
    for (const FuseBit& bit : byte.bits) {
        // Two names may stand for the same position; the first that is a changed clock bit is
        // kept, so the question does not list one flip twice.
        const bool listed =
            std::any_of(changes.begin(), changes.end(), [&](const ClockBitChange& change) {
                return change.bit->position == bit.position;
            });
        // From 0x62 to 0xE2 only bit 7 differs, going from 0 to 1. If it is a clock bit, it is
        // listed with programmed = false.
        if (RoleOfFuseBit(bit.name) == FuseBitRole::Clock && !listed &&
            Programmed(before, bit.position) != Programmed(after, bit.position)) {
            changes.push_back({&bit, Programmed(after, bit.position)});
        }
    }
    std::sort(changes.begin(), changes.end(), [](const ClockBitChange& a, const ClockBitChange& b) {
        return a.bit->position > b.bit->position;
    });
    return changes;
}

std::string RiskyFuseWriteQuestion(const FuseWriteConcerns& concerns)
{
    // The empty text is the signal to write without asking, so a new kind of concern has to be
    // added to this condition too.
    if (concerns.risky.empty() && concerns.clock.empty() && !concerns.unchecked &&
        concerns.bootloader.empty()) {
        return {};
    }
    std::string text = "Writing " + concerns.valueList + " to the " + concerns.byteTitle +
                       " of the " + concerns.part;
    // A colon needs a list after it. An unknown part or a bootloader alone brings only paragraphs,
    // so the sentence ends here.
    if (concerns.risky.empty() && concerns.clock.empty()) {
        text += ".";
    } else {
        text += " would:";
    }
    for (const RiskyFuseBit& entry : concerns.risky) {
        text += std::string("\n- ") + (entry.programmed ? "program " : "unprogram ") +
                NameWithComment(*entry.bit);
    }
    for (const ClockBitChange& change : concerns.clock) {
        // Only flipped bits are listed, so the old state is simply the opposite of the new one.
        text += "\n- change " + NameWithComment(*change.bit) + " from " +
                State(!change.programmed) + " to " + State(change.programmed);
    }
    // One warning covers the whole list of risky bits, however many there are.
    if (!concerns.risky.empty()) {
        text += "\nAfter this, the chip can no longer be programmed over ISP without a "
                "high-voltage programmer.";
    }
    if (!concerns.clock.empty()) {
        text += "\n\n" + ClockParagraph(concerns);
    }
    if (concerns.unchecked) {
        text += "\n\nKorvel knows nothing of the " + concerns.part +
                "'s fuse bits, so this write cannot be checked for bits that would lock the "
                "chip out or stop its clock.";
    }
    if (!concerns.bootloader.empty()) {
        text += "\n\n" + BootloaderParagraph(concerns.bootloader, "fuse bits");
    }
    return text + "\n\nWrite it all the same?";
}

std::string LockWriteThroughBootloaderQuestion(std::string_view part, std::string_view programmer,
                                               std::string_view valueList)
{
    return "Writing " + std::string(valueList) + " to the lock bits of the " + std::string(part) +
           ".\n\n" + BootloaderParagraph(programmer, "lock bits") + "\n\nWrite it all the same?";
}
