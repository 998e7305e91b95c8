#include "catalogue/datasheet_fuses.h"

#include "catalogue/text_helpers.h"

#include <algorithm>

namespace {

struct SameFuses
{
    std::string_view part;
    std::string_view as;
};

// Variants whose datasheet is, for the fuses, their sibling's: the R parts
// differ only in their oscillator's calibration, the PB parts add a clock
// failure detection bit (CFD) to the extended byte and keep the rest, and the
// AT90S2333 shares its datasheet with the AT90S4433.
constexpr SameFuses kSameFuses[] = {
    {"ATtiny828R", "ATtiny828"},    {"ATtiny1634R", "ATtiny1634"}, {"ATmega328PB", "ATmega328P"},
    {"ATmega324PB", "ATmega324PA"}, {"AT90S2333", "AT90S4433"},
};

// The reduced-core tinies, programmed over TPI, hold one configuration byte,
// "fuse" to avrdude; a 0 programs a bit, and the byte leaves the factory as
// 0xFF. Programming RSTDISBL makes the reset pin, which TPI needs, a port
// pin.
constexpr std::string_view kTpiTinies[] = {"ATtiny4",  "ATtiny5",  "ATtiny9",   "ATtiny10",
                                           "ATtiny20", "ATtiny40", "ATtiny102", "ATtiny104"};
// ATtiny102 and ATtiny104 add a fourth bit.
constexpr std::string_view kSelfProgrammingTinies[] = {"ATtiny102", "ATtiny104"};

template <std::size_t N>
bool Holds(const std::string_view (&names)[N], std::string_view description)
{
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view name) {
        return EqualsIgnoringCase(name, description);
    });
}

} // namespace

std::string_view SameFusesAs(std::string_view description)
{
    for (const SameFuses& same : kSameFuses) {
        if (EqualsIgnoringCase(same.part, description)) {
            return same.as;
        }
    }
    return {};
}

std::optional<FuseHeader> DatasheetFuseHeader(std::string_view description)
{
    if (!Holds(kTpiTinies, description)) {
        return std::nullopt;
    }
    FuseByte byte{"Configuration Byte",
                  "fuse",
                  {{0, "RSTDISBL", "External reset disable"},
                   {1, "WDTON", "Watchdog timer always on"},
                   {2, "CKOUT", "System clock output"}},
                  0xFF};
    if (Holds(kSelfProgrammingTinies, description)) {
        byte.bits.push_back({3, "SELFPROGEN", "Self-programming enable"});
    }
    FuseHeader header;
    header.memorySize = 1;
    header.bytes.push_back(std::move(byte));
    return header;
}
