/*
 * Finds a part's lock byte by matching the groups parsed from avr/lock.h against the macros in the
 * part's own headers. Byte fills both caches on demand. SetIncludeDir empties both, because each
 * depends on the folder.
 */
#include "catalogue/lock_names.h"

#include <fstream>

namespace {

// lock.h is a few KB; a file far larger is no lock.h.
constexpr std::size_t kMaxLockHeaderBytes = 256 * 1024;

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text(kMaxLockHeaderBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that cannot be opened gives a gcount() of 0, hence an empty text.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

} // namespace

LockNames::LockNames(std::string includeDir) : m_includeDir(std::move(includeDir)) {}

void LockNames::SetIncludeDir(std::string includeDir)
{
    m_includeDir = std::move(includeDir);
    m_layout.reset();
    m_bytes.clear();
}

const FuseByte* LockNames::Byte(std::string_view partDescription)
{
    auto found = m_bytes.find(partDescription);
    if (found == m_bytes.end()) {
        if (!m_layout) {
            m_layout = ReadLockLayout(ReadSmallFile(m_includeDir + "avr/lock.h"));
        }
        const std::string texts = PartHeaderTexts(m_includeDir, partDescription);
        found =
            m_bytes
                .emplace(std::string(partDescription), PartLockByte(*m_layout, ExistMacros(texts)))
                .first;
    }
    // Map nodes stay put on insertion, so pointers returned earlier survive later lookups.
    return found->second ? &*found->second : nullptr;
}
