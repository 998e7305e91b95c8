// Lock-bit groups from any lock.h text, and the groups a part's header
// switches on from any header text.

#include "catalogue/lock_header.h"
#include "fuzz_support.h"

#include <set>

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const LockLayout layout = ReadLockLayout(text);
    for (const LockGroup& group : layout.groups) {
        FUZZ_CHECK(!group.bits.empty());
        std::set<int> positions;
        for (const FuseBit& bit : group.bits) {
            FUZZ_CHECK(bit.position >= 0 && bit.position <= 7);
            FUZZ_CHECK(positions.insert(bit.position).second);
            FUZZ_CHECK(!bit.name.empty());
        }
    }
    // The same text as the part's header: every group it switches on.
    std::set<std::string, std::less<>> exist = ExistMacros(text);
    for (const std::string& macro : exist) {
        FUZZ_CHECK(macro.ends_with("_EXIST"));
    }
    for (const LockGroup& group : layout.groups) {
        exist.insert(group.existMacro);
    }
    if (const std::optional<FuseByte> byte = PartLockByte(layout, exist)) {
        std::set<int> positions;
        for (const FuseBit& bit : byte->bits) {
            FUZZ_CHECK(positions.insert(bit.position).second);
            FUZZ_CHECK(byte->BitAt(bit.position) == &bit);
        }
    } else {
        FUZZ_CHECK(layout.groups.empty());
    }
    return 0;
}
