#pragma once

#include "catalogue/fuse_header.h"

#include <string>
#include <string_view>
#include <vector>

// What the Fuse Bits page tells about the chosen fuse byte: a heading, then
// its bits from MSB to LSB, each "7 RSTDISBL External reset disable:
// unprogrammed" (a 0 in the bit text is a programmed bit), then the factory
// default as bit text when the header gives it. States are read from a text
// of exactly eight binary digits (blanks around it allowed); for any other
// text, an empty one included, every state is "unknown".
std::string DescribeFuseBits(const FuseByte& byte, std::string_view bitText);

// A bit whose new state could shut the chip out of serial programming:
// reset disable (RSTDISBL, RSTDSBL) or DWEN programmed, or SPIEN unprogrammed.
struct RiskyFuseBit
{
    const FuseBit* bit;
    bool programmed; // the state the write would give it
};

// The risky bits of writing `bytes` (as BitsToBytes gives them) to `byte`,
// from MSB to LSB, each once. Empty when nothing risky would be written.
std::vector<RiskyFuseBit> RiskyFuseBits(const FuseByte& byte, std::string_view bytes);
