/*
 * Answers which fuse byte a part has under an avrdude memory name, and remembers the header behind
 * it. Byte looks in the map first and calls FindHeader only for a new part.
 */
#include "catalogue/fuse_names.h"

#include "catalogue/datasheet_fuses.h"

FuseNames::FuseNames(std::string includeDir) : m_includeDir(std::move(includeDir)) {}

void FuseNames::SetIncludeDir(std::string includeDir)
{
    m_includeDir = std::move(includeDir);
    m_headers.clear();
}

const FuseByte* FuseNames::Byte(std::string_view partDescription, std::string_view memory)
{
    auto found = m_headers.find(partDescription);
    if (found == m_headers.end()) {
        // A failed search is stored as nullopt. Map entries stay in place when others are added,
        // so pointers given out earlier remain valid.
        found = m_headers.emplace(std::string(partDescription), FindHeader(partDescription)).first;
    }
    return found->second ? found->second->Byte(memory) : nullptr;
}

std::optional<FuseHeader> FuseNames::FindHeader(std::string_view partDescription) const
{
    const auto hasBytes = [](const std::optional<FuseHeader>& header) {
        return header && !header->bytes.empty();
    };
    std::optional<FuseHeader> header = LookUpFuseHeader(m_includeDir, partDescription);
    // A header without bytes counts as a miss, so the next source is tried.
    if (!hasBytes(header)) {
        if (const std::string_view same = SameFusesAs(partDescription); !same.empty()) {
            header = LookUpFuseHeader(m_includeDir, same);
        }
    }
    if (!hasBytes(header)) {
        header = DatasheetFuseHeader(partDescription);
    }
    return header;
}
