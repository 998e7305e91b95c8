#pragma once

#include "catalogue/fuse_header.h"
#include "catalogue/fuse_header_lookup.h"
#include "catalogue/lock_header.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The names of the lock bits of each part: the groups of avr/lock.h that the
// part's avr-libc header says it has. lock.h is read once, a part's headers
// the first time the part is asked about; what was found, or that nothing
// was, is kept for the rest of the run.
class LockNames
{
public:
    explicit LockNames(std::string includeDir = std::string(kAvrLibcIncludeDir));

    // Another folder of headers (with its trailing '/'); forgets what was read.
    void SetIncludeDir(std::string includeDir);

    // The lock byte of the part described `partDescription`; nullptr when
    // avr-libc, lock.h or the part's header is missing or names no lock bit.
    // Valid until the folder is changed.
    const FuseByte* Byte(std::string_view partDescription);

private:
    std::string m_includeDir;
    std::optional<LockLayout> m_layout; // read on first use
    std::map<std::string, std::optional<FuseByte>, std::less<>> m_bytes;
};
