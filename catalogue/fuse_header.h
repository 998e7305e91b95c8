#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One named bit of a fuse byte, as an avr-libc device header defines it:
// "#define FUSE_SPIEN (unsigned char)~_BV(5) /* Enable Serial programming */".
struct FuseBit
{
    int position = 0;    // 0 (LSB) to 7 (MSB)
    std::string name;    // without the FUSE_ prefix: "SPIEN"
    std::string comment; // the comment on its line, trimmed; may be empty
};

// One fuse byte of a device header: a section "/* High Fuse Byte */" with
// its bits and its factory default.
struct FuseByte
{
    std::string title;  // "High Fuse Byte"
    std::string memory; // avrdude's name of that memory: "hfuse"
    std::vector<FuseBit> bits;
    std::optional<std::uint8_t> factoryDefault; // from "HFUSE_DEFAULT"

    const FuseBit* BitAt(int position) const;
    const FuseBit* Named(std::string_view name) const;
};

struct FuseHeader
{
    int memorySize = 0; // FUSE_MEMORY_SIZE, 0 when the header does not say
    std::vector<FuseByte> bytes;

    const FuseByte* Byte(std::string_view memory) const;
};

// Reads the fuse bytes out of the text of an avr-libc device header (such as
// avr/iom328p.h). Sections are "/* Low Fuse Byte */", "/* High Fuse Byte */",
// "/* Extended Fuse Byte */", "/* Fuse Byte */" and "/* Fuse Byte <n> */"; a
// section runs to the next line that holds only a comment. Lines that do not
// fit are skipped: any text gives a result, at worst without bytes.
FuseHeader ReadFuseHeader(std::string_view text);
