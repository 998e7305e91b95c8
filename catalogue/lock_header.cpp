/*
 * Works out the lock bits of a part from avr-libc's lock.h and from the _EXIST macros that the
 * part's own headers define. ReadLockLayout collects one group of bits per _EXIST condition,
 * holding the current one in an OpenGroup until CloseGroup turns it into a LockGroup. ExistMacros
 * gathers the macros a part defines, and PartLockByte uses them to choose among the groups and
 * merge their bits into one byte. The layout does not depend on the part, so one layout can serve
 * many.
 */
#include "catalogue/lock_header.h"

#include "catalogue/text_helpers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>

namespace {

constexpr int kBits = 8;

// What each group locks, for the words after a bit's name. lock.h says it
// only in its prose.
struct GroupWords
{
    std::string_view existMacro;
    std::string_view words;
};

constexpr std::array kGroupWords{
    GroupWords{"__LOCK_BITS_EXIST", "Memory lock"},
    GroupWords{"__BOOT_LOCK_BITS_0_EXIST", "Boot lock, application section"},
    GroupWords{"__BOOT_LOCK_BITS_1_EXIST", "Boot lock, boot loader section"},
    GroupWords{"__BOOT_LOCK_APPLICATION_TABLE_BITS_EXIST", "Boot lock, application table"},
    GroupWords{"__BOOT_LOCK_APPLICATION_BITS_EXIST", "Boot lock, application section"},
    GroupWords{"__BOOT_LOCK_BOOT_BITS_EXIST", "Boot lock, boot section"},
};

// The identifier at the very start of the text, empty when there is none; callers skip blanks
// first.
std::string_view Identifier(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && IsIdentifierChar(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

// "#define NAME rest": NAME and rest; nullopt for any other line.
std::optional<std::pair<std::string_view, std::string_view>> ReadDefine(std::string_view line)
{
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#') {
        return std::nullopt;
    }
    line = SkipBlanks(line.substr(1));
    constexpr std::string_view kDefine = "define";
    // Comparing the whole identifier keeps longer words that merely begin with "define" out.
    if (Identifier(line) != kDefine) {
        return std::nullopt;
    }
    line = SkipBlanks(line.substr(kDefine.size()));
    const std::string_view name = Identifier(line);
    if (name.empty()) {
        return std::nullopt;
    }
    return std::pair{name, StripBlanks(line.substr(name.size()))};
}

// The macro that "#if defined(__X_EXIST)" tests, or empty.
std::string_view TestedExistMacro(std::string_view line)
{
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#') {
        return {};
    }
    line = SkipBlanks(line.substr(1));
    if (Identifier(line) != "if" && Identifier(line) != "ifdef") {
        return {};
    }
    // Takes the first name on the line that starts with two underscores; a condition without one
    // opens no group.
    const std::size_t at = line.find("__");
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view macro = Identifier(line.substr(at));
    constexpr std::string_view kExist = "_EXIST";
    // The name must be longer than the ending, so "_EXIST" alone does not count.
    return macro.size() > kExist.size() && macro.ends_with(kExist) ? macro : std::string_view();
}

// Reads the number at the start of the text and ignores what follows it. nullopt when no digit is
// there or the value does not fit.
std::optional<unsigned> ParseNumber(std::string_view text)
{
    int base = 10;
    // from_chars does not accept a "0x" prefix even in base 16, so it is taken off by hand.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

// The bits a mode or bit macro's value programs: "(0xF3)" gives 0x0C,
// "~_BV(4)" gives 0x10. 0 for any other value.
unsigned ProgrammedMask(std::string_view value)
{
    std::string digits;
    for (const char c : value) {
        if (c != '(' && c != ')' && !IsBlank(c)) {
            digits += c;
        }
    }
    constexpr std::string_view kBitOf = "~_BV";
    // The parentheses are gone by now: "~_BV(4)" has become "~_BV4", and the number starts right
    // after the prefix.
    if (digits.starts_with(kBitOf)) {
        const auto bit = ParseNumber(std::string_view(digits).substr(kBitOf.size()));
        return bit && *bit < kBits ? 1u << *bit : 0u;
    }
    const auto number = ParseNumber(digits);
    // A lock bit is programmed when it is 0, so the byte is inverted: 0xF3 is 11110011, which
    // gives 00001100. 0xFF programs nothing and gives 0, the same as an unreadable value.
    return number && *number <= 0xFF ? ~*number & 0xFFu : 0u;
}

// "LB_MODE_3" -> "LB", "BLB0_MODE_2" -> "BLB0"; empty for a bit macro.
std::string_view ModePrefix(std::string_view name)
{
    const std::size_t at = name.find("_MODE_");
    return at == std::string_view::npos || at == 0 ? std::string_view() : name.substr(0, at);
}

// Empty for a macro not in the table; its group is still kept, only without words.
std::string_view WordsOf(std::string_view existMacro)
{
    for (const GroupWords& group : kGroupWords) {
        if (group.existMacro == existMacro) {
            return group.words;
        }
    }
    return {};
}

// The group read so far: its mode prefix and the bits its macros took.
struct OpenGroup
{
    std::string existMacro;
    std::string modePrefix;
    // The union of the bits that the group's modes program. Modes 0xFF, 0xFE and 0xFC add 0, 0x01
    // and 0x03, so the group owns bits 0 and 1.
    unsigned modeMask = 0;
    std::vector<FuseBit> namedBits; // from bit macros
};

// Turns the collected masks and names into a LockGroup and resets `open` for the next one. Without
// an open group nothing has been collected, so the call adds no group.
void CloseGroup(OpenGroup& open, LockLayout& layout)
{
    unsigned taken = 0;
    LockGroup group{open.existMacro, {}};
    const std::string words(WordsOf(open.existMacro));
    // Mode bits are numbered from 1 upwards from the lowest: LB1, LB2.
    int number = 1;
    // With prefix "BLB0" and mask 0x0C, bit 2 becomes "BLB01" and bit 3 becomes "BLB02".
    for (int position = 0; position < kBits; ++position) {
        const unsigned bit = 1u << position;
        if ((open.modeMask & bit) != 0 && (taken & bit) == 0) {
            group.bits.push_back({position, open.modePrefix + std::to_string(number), words});
            taken |= bit;
        }
        if ((open.modeMask & bit) != 0) {
            ++number;
        }
    }
    // Bits from single-bit macros come second and fill only positions that the modes left free.
    for (FuseBit& named : open.namedBits) {
        const unsigned bit = 1u << named.position;
        if ((taken & bit) == 0) {
            named.comment = words;
            group.bits.push_back(std::move(named));
            taken |= bit;
        }
    }
    std::sort(group.bits.begin(), group.bits.end(),
              [](const FuseBit& a, const FuseBit& b) { return a.position < b.position; });
    if (!group.bits.empty()) {
        layout.groups.push_back(std::move(group));
    }
    open = OpenGroup{};
}

} // namespace

LockLayout ReadLockLayout(std::string_view lockHeader)
{
    LockLayout layout;
    OpenGroup open;
    ForEachLine(lockHeader, [&](std::string_view line) {
        if (const std::string_view exist = TestedExistMacro(line); !exist.empty()) {
            // A new condition also ends the group before it, whether or not an #endif was seen.
            CloseGroup(open, layout);
            open.existMacro = std::string(exist);
            return;
        }
        const std::string_view stripped = SkipBlanks(line);
        // Any #endif closes the group, since nesting is not counted.
        if (stripped.starts_with("#") && Identifier(SkipBlanks(stripped.substr(1))) == "endif") {
            CloseGroup(open, layout);
            return;
        }
        const auto define = ReadDefine(line);
        if (!define) {
            return;
        }
        const auto [name, value] = *define;
        if (name == "LOCKBITS_DEFAULT") {
            std::string digits(value);
            // ParseNumber expects a digit first, so "(0xFF)" has to lose its parentheses.
            std::erase_if(digits, [](char c) { return c == '(' || c == ')' || IsBlank(c); });
            if (const auto number = ParseNumber(digits); number && *number <= 0xFF) {
                layout.defaultValue = static_cast<std::uint8_t>(*number);
            }
            return;
        }
        // Outside an _EXIST condition there is no group that the macro could belong to.
        if (open.existMacro.empty()) {
            return;
        }
        const unsigned mask = ProgrammedMask(value);
        if (const std::string_view prefix = ModePrefix(name); !prefix.empty()) {
            // The first mode prefix names the group; modes with another prefix are left out,
            // because the bits are numbered under one name.
            if (open.modePrefix.empty() || open.modePrefix == prefix) {
                open.modePrefix = std::string(prefix);
                open.modeMask |= mask;
            }
        } else if (std::has_single_bit(mask)) {
            const int position = std::countr_zero(mask);
            const bool seen =
                std::any_of(open.namedBits.begin(), open.namedBits.end(),
                            [&](const FuseBit& bit) { return bit.position == position; });
            if (!seen) {
                open.namedBits.push_back({position, std::string(name), {}});
            }
        }
    });
    // Keeps the last group when the text ends before its #endif.
    CloseGroup(open, layout);
    return layout;
}

std::set<std::string, std::less<>> ExistMacros(std::string_view text)
{
    std::set<std::string, std::less<>> macros;
    ForEachLine(text, [&](std::string_view line) {
        const auto define = ReadDefine(line);
        // Only a define with nothing after its name counts as such a flag.
        if (define && define->second.empty() && define->first.ends_with("_EXIST")) {
            macros.emplace(define->first);
        }
    });
    return macros;
}

// nullopt when none of the part's macros matches a group that has bits.
std::optional<FuseByte> PartLockByte(const LockLayout& layout,
                                     const std::set<std::string, std::less<>>& exist)
{
    FuseByte byte;
    byte.title = "Lock Byte";
    byte.memory = "lock";
    for (const LockGroup& group : layout.groups) {
        if (!exist.contains(group.existMacro)) {
            continue;
        }
        // A bit that two of the part's groups claim is the first one's.
        for (const FuseBit& bit : group.bits) {
            if (byte.BitAt(bit.position) == nullptr) {
                byte.bits.push_back(bit);
            }
        }
    }
    if (byte.bits.empty()) {
        return std::nullopt;
    }
    // The groups come in the order of the lock header, so their merged bits must be put in order
    // of position again.
    std::sort(byte.bits.begin(), byte.bits.end(),
              [](const FuseBit& a, const FuseBit& b) { return a.position < b.position; });
    byte.factoryDefault = layout.defaultValue;
    return byte;
}
