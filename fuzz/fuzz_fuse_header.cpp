// Fuse bytes, bit names and defaults from any avr-libc device header text;
// the header and the includes found for a part in any avr/io.h text.

#include "catalogue/fuse_header.h"
#include "catalogue/fuse_header_lookup.h"
#include "fuzz_support.h"

#include <set>
#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const FuseHeader header = ReadFuseHeader(text);
    for (const FuseByte& byte : header.bytes) {
        std::set<int> positions;
        for (const FuseBit& bit : byte.bits) {
            // Bits of a byte: positions 0 to 7, each named once.
            FUZZ_CHECK(bit.position >= 0 && bit.position <= 7);
            FUZZ_CHECK(positions.insert(bit.position).second);
            FUZZ_CHECK(byte.BitAt(bit.position) == &bit);
        }
    }
    for (const std::string& include : IncludedHeaders(text)) {
        // Only headers inside avr/: nothing that climbs out of it.
        FUZZ_CHECK(include.find("..") == std::string::npos);
        FUZZ_CHECK(!include.empty() && include.front() != '/');
    }
    const std::string macro = PartMacro(text.substr(0, 32));
    const std::string found = HeaderForMacro(text, macro);
    FUZZ_CHECK(found.find("..") == std::string::npos);
    return 0;
}
