#pragma once

#include "catalogue/fuse_header.h"
#include "catalogue/fuse_header_lookup.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The names of the fuse bits of each part, from avr-libc's device headers,
// or for the few parts whose fuses avr-libc does not describe, from their
// datasheets (a sibling's header, or a table of their own).
// A part's header is read the first time the part is asked about, and what
// was found, or that nothing was, is kept for the rest of the run.
class FuseNames
{
public:
    explicit FuseNames(std::string includeDir = std::string(kAvrLibcIncludeDir));

    // Another folder of headers (with its trailing '/'); forgets what was read.
    void SetIncludeDir(std::string includeDir);

    // The fuse byte that avrdude calls `memory` ("hfuse") of the part
    // described `partDescription`; nullptr when avr-libc, the part's header
    // or that byte is missing. Valid until the folder is changed.
    const FuseByte* Byte(std::string_view partDescription, std::string_view memory);

private:
    std::optional<FuseHeader> FindHeader(std::string_view partDescription) const;

    std::string m_includeDir;
    std::map<std::string, std::optional<FuseHeader>, std::less<>> m_headers;
};
