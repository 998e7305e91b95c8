#include "operations/fuse_bit_roles.h"

namespace {

struct Spelling
{
    std::string_view name;
    FuseBitRole role;
};

// Every spelling of a risky bit that avr-libc's device headers use.
constexpr Spelling kRiskyNames[] = {
    {"RSTDISBL", FuseBitRole::ResetDisable},
    {"RSTDSBL", FuseBitRole::ResetDisable},
    {"DWEN", FuseBitRole::DebugWire},
    {"SPIEN", FuseBitRole::SerialProgramming},
};

// The clock bits by name without their number: CKSEL3..0 and SUT1..0 pick
// the clock source and its start-up time, some parts in one field
// (SUT_CKSEL5..0, CKSEL_SUT5..0) or as single bits (CKSEL, SUT, FSTRT, RCEN,
// PLLCK, INTCAP, EXTCLKEN, CKSTART); CKDIV8 divides the clock, CKOUT puts it
// on a pin, CKOPT and OSCSEL1..0 set the oscillator.
constexpr std::string_view kClockNames[] = {
    "CKSEL",  "SUT",   "SUT_CKSEL", "CKSEL_SUT", "CKDIV",  "CKOUT",    "CKOPT",
    "OSCSEL", "FSTRT", "RCEN",      "PLLCK",     "INTCAP", "EXTCLKEN", "CKSTART",
};

std::string_view WithoutNumber(std::string_view name)
{
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') {
        name.remove_suffix(1);
    }
    return name;
}

} // namespace

FuseBitRole RoleOfFuseBit(std::string_view name)
{
    for (const Spelling& spelling : kRiskyNames) {
        if (name == spelling.name) {
            return spelling.role;
        }
    }
    const std::string_view stem = WithoutNumber(name);
    for (const std::string_view clock : kClockNames) {
        if (stem == clock) {
            return FuseBitRole::Clock;
        }
    }
    return FuseBitRole::Other;
}
