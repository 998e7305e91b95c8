#pragma once

#include "catalogue/fuse_header.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The texts and the starting byte of the bit editor, which shows one byte of
// a bit-text box as eight check boxes: checked is programmed, a 0 bit.

// The byte that a bit text of exactly eight binary digits (blanks around it
// allowed) stands for; nullopt for any other text.
std::optional<std::uint8_t> SingleByteOf(std::string_view bitText);

// The byte the editor opens with, and why.
struct BitEditorStart
{
    enum class From
    {
        Text,           // the box's own byte
        FactoryDefault, // the box held no single byte; the header's default
        Unprogrammed,   // neither: every bit unprogrammed (1)
    };
    std::uint8_t value = 0xFF;
    From from = From::Text;
};

BitEditorStart StartOfBitEditor(std::string_view bitText,
                                std::optional<std::uint8_t> factoryDefault);

// What the dialog says about a start that is not the box's byte; empty when
// it is.
std::string StartNote(const BitEditorStart& start);

// The check box of bit `position`: "Bit 7: RSTDISBL (External reset
// disable)", "Bit 6: (unused)" in a byte with names, "Bit 7" without them.
std::string BitBoxText(const FuseByte* byte, int position);

// The byte in hex and as bit text: "0xD9 = 11011001".
std::string ByteSummary(std::uint8_t value);

// The dialog's heading: "High Fuse Byte (checked = programmed = 0)", or for a
// byte without names "Bits (checked = programmed = 0)".
std::string BitEditorHeading(const FuseByte* byte);
