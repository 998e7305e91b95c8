#pragma once

#include <string_view>

// What a fuse bit does, as far as a write can lock a chip out or stop its
// clock. The device headers spell the same bit in more than one way
// (RSTDISBL, and RSTDSBL on the AT90USB82 and AT90USB162), and number the
// clock bits in several schemes (CKSEL0, SUT_CKSEL0, CKSEL_SUT0, CKDIV8).
enum class FuseBitRole
{
    Other,
    ResetDisable,      // programmed: the reset pin, which ISP needs, is a port pin
    DebugWire,         // programmed: the reset pin belongs to debugWIRE
    SerialProgramming, // unprogrammed: the chip no longer answers over ISP
    Clock,             // selects, divides, starts or puts out the system clock
};

// The role of the bit named `name` (without its FUSE_ prefix).
FuseBitRole RoleOfFuseBit(std::string_view name);
