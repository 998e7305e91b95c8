#pragma once

#include "catalogue/fuse_header.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The lock-bit groups avr/lock.h knows: each is switched on by a macro that a
// part's header defines ("__BOOT_LOCK_BITS_0_EXIST") and takes the bits that
// its mode macros clear ("BLB0_MODE_3 (0xF3)": bits 2 and 3) or that its bit
// macros name ("BLBA0 ~_BV(4)").
struct LockGroup
{
    std::string existMacro;    // "__BOOT_LOCK_BITS_0_EXIST"
    std::vector<FuseBit> bits; // named "BLB01", "BLB02" (or as lock.h names them)
};

struct LockLayout
{
    std::vector<LockGroup> groups;
    std::optional<std::uint8_t> defaultValue; // LOCKBITS_DEFAULT
};

// Reads avr/lock.h's text. Lines that do not fit are skipped: any text gives a
// layout, at worst without groups.
LockLayout ReadLockLayout(std::string_view lockHeader);

// The macros that `text` defines with nothing after them and whose names end
// in "_EXIST": "#define __LOCK_BITS_EXIST".
std::set<std::string, std::less<>> ExistMacros(std::string_view text);

// The lock byte of a part whose header (and the headers it includes) define
// `exist`: the groups of `layout` it has, as a byte titled "Lock Byte" for
// avrdude's memory "lock". A bit that two of its groups claim is the first
// one's. nullopt when it has none.
std::optional<FuseByte> PartLockByte(const LockLayout& layout,
                                     const std::set<std::string, std::less<>>& exist);
