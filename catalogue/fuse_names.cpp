#include "catalogue/fuse_names.h"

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
        found = m_headers
                    .emplace(std::string(partDescription),
                             LookUpFuseHeader(m_includeDir, partDescription))
                    .first;
    }
    return found->second ? found->second->Byte(memory) : nullptr;
}
