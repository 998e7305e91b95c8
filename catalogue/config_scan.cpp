#include "catalogue/config_scan.h"

#include "catalogue/bootloader_programmers.h"
#include "catalogue/text_helpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

constexpr std::string_view kProgrammerKeyword = "\nprogrammer";
constexpr std::string_view kPartKeyword = "\npart";

// The memories of interest, in the order their sizes are read.
enum Memory
{
    Eeprom,
    Flash,
    Lock,
    Calibration,
    Fuse,
    Lfuse,
    Hfuse,
    Efuse,
    kMemoryCount
};
constexpr std::array<std::string_view, kMemoryCount> kMemoryNames{
    "\"eeprom\"", "\"flash\"", "\"lock\"",  "\"calibration\"",
    "\"fuse\"",   "\"lfuse\"", "\"hfuse\"", "\"efuse\""};

// What one block says for itself; a value it does not give is empty.
struct ProgrammerBlock
{
    ProgrammerEntry entry;
    std::string parent;
    bool hasDesc = false;
    bool hasType = false;
    bool hasProgModes = false;
};

struct PartBlock
{
    PartEntry entry;
    std::string parent;
    bool hasDesc = false;
    std::array<std::optional<std::int32_t>, kMemoryCount> sizes;
    std::optional<std::string> signature;
    bool hasProgModes = false;
};

std::string_view TextUpToZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

std::string_view Quoted(std::string_view text)
{
    return ExtractBetweenView(text, "\"", "\"");
}

// The parent named on the block's opening line, or the empty text.
std::string ParentOf(std::string_view block)
{
    const std::string_view firstLine = block.substr(0, block.find('\n'));
    std::int32_t found = -1;
    const std::string_view afterParent = ExtractBetweenView(firstLine, "parent", "\n", &found);
    return found < 0 ? std::string() : std::string(Quoted(afterParent));
}

// Whether the key that ends just before `valueStart` opens its line's entry,
// with nothing but indentation before it. A key found inside another word
// ("connection_type") or in a comment says nothing about the definition's
// own value, so an inherited value is not overruled by it.
bool KeyOpensItsLine(std::string_view block, std::int32_t valueStart, std::size_t keyLength)
{
    if (valueStart < 0) {
        return false;
    }
    std::size_t position = static_cast<std::size_t>(valueStart) - keyLength;
    while (position > 0) {
        const char before = block[position - 1];
        if (before == '\n') {
            return true;
        }
        if (before != ' ' && before != '\t') {
            return false;
        }
        --position;
    }
    return false;
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}

// Walks the blocks that `keyword` opens, calling `read` on each until it
// returns false or the blocks run out. Only views into the text are taken,
// so a scan costs time in proportion to the text, whatever its block count.
template <typename ReadBlock>
void ForEachBlock(std::string_view text, std::string_view keyword, ReadBlock&& read)
{
    std::string_view rest = TextUpToZero(text);
    for (;;) {
        std::int32_t advance = 0;
        const std::string_view block = ExtractBetweenView(rest, keyword, keyword, &advance);
        if (block.empty() || !read(block)) {
            return;
        }
        // The next block's keyword is the one that ended this block: the rest
        // starts there, so that each stretch of text is searched once.
        rest.remove_prefix(static_cast<std::size_t>(advance) + block.size());
    }
}

// Reads id and desc as both scans do. False when the block has no "id".
bool ReadIdAndDesc(std::string_view block, std::string& id, std::string& desc, bool& hasDesc)
{
    const std::string_view rawId = ExtractBetweenView(block, "id", ";");
    if (rawId.empty()) {
        return false;
    }
    id = std::string(Quoted(rawId));
    std::int32_t descFound = -1;
    desc = std::string(Quoted(ExtractBetweenView(block, "desc", ";", &descFound)));
    hasDesc = KeyOpensItsLine(block, descFound, 4);
    return true;
}

// Where each memory of interest is first named in the block, or npos. One
// walk over the block's double quotes finds them all; searching the block
// once per memory would read each block eight times.
std::array<std::size_t, kMemoryCount> FindMemoryNames(std::string_view block)
{
    std::array<std::size_t, kMemoryCount> found;
    found.fill(std::string_view::npos);
    std::size_t missing = kMemoryCount;
    for (std::size_t quote = block.find('"'); quote != std::string_view::npos && missing > 0;
         quote = block.find('"', quote + 1)) {
        const std::string_view rest = block.substr(quote);
        for (std::size_t m = 0; m < kMemoryCount; ++m) {
            if (found[m] == std::string_view::npos && rest.starts_with(kMemoryNames[m])) {
                found[m] = quote;
                --missing;
                break;
            }
        }
    }
    return found;
}

// The bytes of a signature may stand on lines of their own.
bool IsBlankOrLineEnd(char c)
{
    return IsBlank(c) || c == '\n';
}

// The bytes of a signature value ("0x1e 0x95 0x0f", decimal numbers too);
// empty when one of them is not a number up to 255.
std::string ReadSignatureBytes(std::string_view value)
{
    std::string bytes;
    std::size_t i = 0;
    for (;;) {
        while (i < value.size() && IsBlankOrLineEnd(value[i])) {
            ++i;
        }
        if (i == value.size()) {
            return bytes;
        }
        const std::size_t first = i;
        while (i < value.size() && !IsBlankOrLineEnd(value[i])) {
            ++i;
        }
        const std::optional<unsigned> number = ReadByteLiteral(value.substr(first, i - first));
        if (!number) {
            return {};
        }
        bytes += static_cast<char>(*number);
    }
}

// The block's own "signature = ...;" entry. The word also names the
// signature memory ("memory \"signature\"") and turns up in comments; only
// an entry that opens its line, followed by "=", is the definition's own.
std::optional<std::string> ReadSignature(std::string_view block)
{
    constexpr std::string_view kKey = "signature";
    for (std::size_t from = 0;;) {
        std::int32_t found = -1;
        const std::string_view value = ExtractBetweenView(block.substr(from), kKey, ";", &found);
        if (found < 0) {
            return std::nullopt;
        }
        const std::size_t keyEnd = from + static_cast<std::size_t>(found);
        const std::size_t equals = value.find_first_not_of(" \t");
        if (equals != std::string_view::npos && value[equals] == '=' &&
            KeyOpensItsLine(block, static_cast<std::int32_t>(keyEnd), kKey.size())) {
            return ReadSignatureBytes(value.substr(equals + 1));
        }
        from = keyEnd;
    }
}

// The block's own "prog_modes = ...;" value, when its entry opens a line.
std::optional<std::string> ReadProgModes(std::string_view block)
{
    constexpr std::string_view kKey = "prog_modes";
    std::int32_t found = -1;
    const std::string_view line = ExtractBetweenView(block, kKey, "\n", &found);
    if (!KeyOpensItsLine(block, found, kKey.size())) {
        return std::nullopt;
    }
    return std::string(TrimSpaces(ExtractBetweenView(line, "=", ";")));
}

std::optional<std::int32_t> ReadMemorySize(std::string_view block, std::size_t nameAt,
                                           std::string_view name)
{
    if (nameAt == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view afterName = block.substr(nameAt + name.size());
    // Up to the next "memory", or the end of the block.
    const std::string_view segment = ExtractBetweenView(afterName, "", "memory");
    std::int32_t lineFound = -1;
    const std::string_view line = ExtractBetweenView(segment, " size ", "\n", &lineFound);
    if (lineFound < 0) {
        return std::nullopt;
    }
    return ReadSize(ExtractBetweenView(line, "=", ";"));
}

constexpr std::size_t kNoParent = std::numeric_limits<std::size_t>::max();

// The index of each block's parent, or kNoParent when it names none or one
// that no block defines. Ids compare without regard to letter case, and the
// first definition of an id is the one a child refers to.
template <typename Block> std::vector<std::size_t> ParentIndices(const std::vector<Block>& blocks)
{
    std::unordered_map<std::string, std::size_t> byId;
    byId.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        byId.emplace(Lowered(blocks[i].entry.id), i);
    }
    std::vector<std::size_t> parents(blocks.size(), kNoParent);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].parent.empty()) {
            if (const auto found = byId.find(Lowered(blocks[i].parent)); found != byId.end()) {
                parents[i] = found->second;
            }
        }
    }
    return parents;
}

// Follows the parent chain of `index` and calls `take` on each ancestor,
// nearest first. An unknown parent ends the chain; so does a cycle.
template <typename Block, typename Take>
void ForEachAncestor(const std::vector<Block>& blocks, const std::vector<std::size_t>& parents,
                     std::size_t index, Take&& take)
{
    std::size_t current = index;
    for (std::size_t steps = 0; steps < blocks.size(); ++steps) {
        const std::size_t parent = parents[current];
        if (parent == kNoParent || parent == index) {
            return;
        }
        current = parent;
        take(blocks[current]);
    }
}

std::uint8_t LowByte(std::int32_t size)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(size) & 0xFFu);
}

} // namespace

std::int32_t ReadSize(std::string_view value)
{
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) {
        ++i;
    }
    if (value.substr(i, 2) == "0x" || value.substr(i, 2) == "0X") {
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        std::int64_t number = 0;
        for (i += 2; i < value.size() && std::isxdigit(static_cast<unsigned char>(value[i])); ++i) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
            number = std::min(number * 16 + (c <= '9' ? c - '0' : c - 'a' + 10), kMax);
        }
        return static_cast<std::int32_t>(number);
    }
    return LeadingInteger(value);
}

std::vector<ProgrammerEntry> ScanProgrammers(std::string_view fileText)
{
    std::vector<ProgrammerBlock> blocks;
    ForEachBlock(fileText, kProgrammerKeyword, [&](std::string_view block) {
        ProgrammerBlock read;
        if (!ReadIdAndDesc(block, read.entry.id, read.entry.desc, read.hasDesc)) {
            return false;
        }
        std::int32_t typeFound = -1;
        const std::string_view typeLine = ExtractBetweenView(block, "type", "\n", &typeFound);
        read.hasType = KeyOpensItsLine(block, typeFound, 4);
        read.entry.type = std::string(TrimSpaces(ExtractBetweenView(typeLine, "=", ";")));
        if (auto modes = ReadProgModes(block)) {
            read.entry.progModes = std::move(*modes);
            read.hasProgModes = true;
        }
        read.parent = ParentOf(block);
        blocks.push_back(std::move(read));
        return true;
    });

    const std::vector<std::size_t> parents = ParentIndices(blocks);
    std::vector<ProgrammerEntry> entries;
    entries.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ProgrammerBlock merged = blocks[i];
        ForEachAncestor(blocks, parents, i, [&](const ProgrammerBlock& ancestor) {
            if (!merged.hasDesc && ancestor.hasDesc) {
                merged.entry.desc = ancestor.entry.desc;
                merged.hasDesc = true;
            }
            if (!merged.hasType && ancestor.hasType) {
                merged.entry.type = ancestor.entry.type;
                merged.hasType = true;
            }
            if (!merged.hasProgModes && ancestor.hasProgModes) {
                merged.entry.progModes = ancestor.entry.progModes;
                merged.hasProgModes = true;
            }
        });
        merged.entry.bootloader = IsBootloaderProgrammer(merged.entry.type, merged.entry.progModes);
        entries.push_back(std::move(merged.entry));
    }
    return entries;
}

std::vector<PartEntry> ScanParts(std::string_view fileText)
{
    std::vector<PartBlock> blocks;
    ForEachBlock(fileText, kPartKeyword, [&](std::string_view block) {
        PartBlock read;
        if (!ReadIdAndDesc(block, read.entry.id, read.entry.desc, read.hasDesc)) {
            return false;
        }
        const auto names = FindMemoryNames(block);
        for (std::size_t m = 0; m < kMemoryCount; ++m) {
            read.sizes[m] = ReadMemorySize(block, names[m], kMemoryNames[m]);
        }
        read.signature = ReadSignature(block);
        if (auto modes = ReadProgModes(block)) {
            read.entry.progModes = std::move(*modes);
            read.hasProgModes = true;
        }
        read.parent = ParentOf(block);
        blocks.push_back(std::move(read));
        return true;
    });

    const std::vector<std::size_t> parents = ParentIndices(blocks);
    std::vector<PartEntry> entries;
    entries.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        PartBlock merged = blocks[i];
        ForEachAncestor(blocks, parents, i, [&](const PartBlock& ancestor) {
            if (!merged.hasDesc && ancestor.hasDesc) {
                merged.entry.desc = ancestor.entry.desc;
                merged.hasDesc = true;
            }
            for (std::size_t m = 0; m < kMemoryCount; ++m) {
                if (!merged.sizes[m]) {
                    merged.sizes[m] = ancestor.sizes[m];
                }
            }
            if (!merged.signature) {
                merged.signature = ancestor.signature;
            }
            if (!merged.hasProgModes && ancestor.hasProgModes) {
                merged.entry.progModes = ancestor.entry.progModes;
                merged.hasProgModes = true;
            }
        });
        PartEntry& entry = merged.entry;
        const auto size = [&](Memory m) { return merged.sizes[m].value_or(0); };
        entry.eepromSize = size(Eeprom);
        entry.flashSize = size(Flash);
        entry.hasLock = LowByte(size(Lock));
        entry.hasCalibration = LowByte(size(Calibration));
        entry.hasFuse = LowByte(size(Fuse));
        entry.hasLfuse = LowByte(size(Lfuse));
        entry.hasHfuse = LowByte(size(Hfuse));
        entry.hasEfuse = LowByte(size(Efuse));
        entry.signature = std::move(merged.signature).value_or(std::string());
        entries.push_back(std::move(entry));
    }
    return entries;
}
