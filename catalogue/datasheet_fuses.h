#pragma once

#include "catalogue/fuse_header.h"

#include <optional>
#include <string_view>

// What the datasheets say of the fuse bits of parts that avrdude.conf gives
// fuse memories but avr-libc no fuse bits.

// The part, described as avr-libc knows it, whose header gives the same fuse
// bytes as the part described `description` ("ATtiny828" for the ATtiny828R,
// a calibrated variant of the same chip); empty when there is none.
std::string_view SameFusesAs(std::string_view description);

// The fuse bytes of the part described `description` from a table of its
// own: the configuration byte of the reduced-core tinies (ATtiny4 to
// ATtiny104), which keep their reset disable in bit 0. nullopt for any other
// part.
std::optional<FuseHeader> DatasheetFuseHeader(std::string_view description);
