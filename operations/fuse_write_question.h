#pragma once

#include "catalogue/fuse_header.h"
#include "operations/fuse_bits_help.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A clock bit whose state a write would change.
struct ClockBitChange
{
    const FuseBit* bit;
    bool programmed; // the state the write would give it; it has the other now
};

// The clock bits of `byte` (CKSEL*, SUT*, CKDIV8, CKOUT and their kin) that
// differ between `before` and `after`, from MSB to LSB.
std::vector<ClockBitChange> ClockBitChanges(const FuseByte& byte, std::uint8_t before,
                                            std::uint8_t after);

// Where the value a clock change is counted from comes from.
enum class ClockBase
{
    LastRead,       // read from the chip in this run
    FactoryDefault, // the part's factory default, as nothing was read
};

// Everything that makes a fuse write worth a question.
struct FuseWriteConcerns
{
    std::string part;      // "ATmega328P"
    std::string byteTitle; // "High Fuse Byte", or avrdude's memory name
    std::string valueList; // "0x5F", as written
    std::vector<RiskyFuseBit> risky;
    std::vector<ClockBitChange> clock;
    ClockBase clockBase = ClockBase::LastRead;
    std::uint8_t clockBefore = 0;
    // Nothing is known of the part's fuse bits: the write cannot be checked.
    bool unchecked = false;
    // The programmer is a bootloader (its id here), which cannot write fuses.
    std::string bootloader;
};

// The text of the question before such a write, naming the part and the
// byte; empty when nothing is worth asking about.
std::string RiskyFuseWriteQuestion(const FuseWriteConcerns& concerns);

// The question before writing `valueList` to the lock bits of `part`
// through the bootloader `programmer`.
std::string LockWriteThroughBootloaderQuestion(std::string_view part, std::string_view programmer,
                                               std::string_view valueList);

// The note that a lock or fuse value was read through a bootloader.
inline constexpr std::string_view kReadThroughBootloader =
    "Read through a bootloader: not the chip's values";
