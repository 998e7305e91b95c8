/*
 * Turns the text of an avr-libc device header into fuse bytes with named bits and factory
 * defaults, without running a preprocessor. ReadFuseHeader walks the text line by line: a lone
 * comment ends the current section and may open a new one, and a #define inside a section goes
 * through ReadDefinition to AddDefinition, which files it as a bit or as the default. Order
 * matters, because a default written with bit names is worked out from the bits already read in
 * its section. Conditional lines are not evaluated, so definitions from all branches are taken as
 * they come.
 */
#include "catalogue/fuse_header.h"

#include "catalogue/text_helpers.h"

#include <algorithm>
#include <cctype>

namespace {

// Runs of blanks become one blank, so that odd spacing reads as usual.
std::string Collapsed(std::string_view text)
{
    std::string result;
    for (const char c : StripBlanks(text)) {
        if (!IsBlank(c)) {
            // back() needs a non-empty result. That holds because the text is stripped first, so
            // the first character met is not a blank.
            result += c;
        } else if (result.back() != ' ') {
            result += ' ';
        }
    }
    return result;
}

// Gives the value readers a single spelling to compare with: "(unsigned char) ~_BV( 5 )" becomes
// "(unsignedchar)~_BV(5)".
std::string WithoutBlanks(std::string_view text)
{
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return !IsBlank(c); });
    return result;
}

bool AllDigits(std::string_view text)
{
    // all_of is true for an empty range, so empty text has to be refused separately.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// avrdude's memory name for a section title, or empty when the title is not
// that of a fuse byte.
std::string MemoryOfTitle(std::string_view title)
{
    struct Named
    {
        std::string_view title;
        std::string_view memory;
    };
    constexpr Named kTitles[] = {
        {"Low Fuse Byte", "lfuse"}, {"High Fuse Byte", "hfuse"}, {"Extended Fuse Byte", "efuse"},
        {"LFUSE Byte", "lfuse"},    {"HFUSE Byte", "hfuse"},     {"EFUSE Byte", "efuse"},
        {"Fuse Byte", "fuse"},
    };
    for (const Named& named : kTitles) {
        if (EqualsIgnoringCase(title, named.title)) {
            return std::string(named.memory);
        }
    }
    // The numbered bytes of the newer parts: "Fuse Byte 2" or "Fuse Byte 2
    // (FUSEBYTE2)" is "fuse2"; "Fuse Byte 3 Reserved" is no byte.
    constexpr std::string_view kNumbered = "Fuse Byte ";
    // The prefix ends in a blank, and the title must be longer than it, so at least one character
    // is left to read as the number.
    if (title.size() <= kNumbered.size() ||
        !EqualsIgnoringCase(title.substr(0, kNumbered.size()), kNumbered)) {
        return {};
    }
    std::string_view number = title.substr(kNumbered.size());
    const std::size_t blank = number.find(' ');
    if (blank != std::string_view::npos) {
        // Only a bracketed remark may follow the number. "2 (FUSEBYTE2)" has '(' after the blank
        // and ')' at the end, and is cut to "2"; "3 Reserved" fails at the 'R'.
        if (number.substr(blank + 1).substr(0, 1) != "(" || number.back() != ')') {
            return {};
        }
        number = number.substr(0, blank);
    }
    if (!AllDigits(number) || number.size() > 2) {
        return {};
    }
    return "fuse" + std::string(number);
}

// A line that holds one comment and nothing else: its text, else nullopt.
std::optional<std::string_view> LoneComment(std::string_view line)
{
    line = StripBlanks(line);
    if (line.size() < 4 || line.substr(0, 2) != "/*" || line.substr(line.size() - 2) != "*/") {
        return std::nullopt;
    }
    return line.substr(2, line.size() - 4);
}

// The three views point into the line they were read from, so a Definition must not outlive that
// text.
struct Definition
{
    std::string_view name;
    std::string_view value;
    std::string_view comment;
};

// "#define NAME VALUE /* comment */", with any spacing; else nullopt.
std::optional<Definition> ReadDefinition(std::string_view line)
{
    line = StripBlanks(line);
    if (line.empty() || line.front() != '#') {
        return std::nullopt;
    }
    line = StripBlanks(line.substr(1));
    constexpr std::string_view kDefine = "define";
    // The size test comes before the index, and the blank after the word keeps longer words such
    // as "defined" from passing as "define".
    if (line.substr(0, kDefine.size()) != kDefine || line.size() == kDefine.size() ||
        !IsBlank(line[kDefine.size()])) {
        return std::nullopt;
    }
    line = StripBlanks(line.substr(kDefine.size()));
    std::size_t nameEnd = 0;
    while (nameEnd < line.size() && IsIdentifierChar(line[nameEnd])) {
        ++nameEnd;
    }
    if (nameEnd == 0) {
        return std::nullopt;
    }
    Definition definition{line.substr(0, nameEnd), line.substr(nameEnd), {}};
    if (const std::size_t open = definition.value.find("/*"); open != std::string_view::npos) {
        std::string_view comment = definition.value.substr(open + 2);
        // Without a closing mark on this line, find gives npos and the comment runs to the end of
        // the line.
        comment = comment.substr(0, comment.find("*/"));
        definition.comment = StripBlanks(comment);
        definition.value = definition.value.substr(0, open);
    } else if (const std::size_t slashes = definition.value.find("//");
               slashes != std::string_view::npos) {
        definition.comment = StripBlanks(definition.value.substr(slashes + 2));
        definition.value = definition.value.substr(0, slashes);
    }
    definition.value = StripBlanks(definition.value);
    return definition;
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// The bit of "(unsigned char)~_BV(5)", "~_BV(5)" and the like, in any
// spacing and within any parentheses.
std::optional<int> BitOfValue(std::string_view value)
{
    const std::string packed = WithoutBlanks(value);
    std::string_view text = packed;
    for (;;) {
        // The cast has to be tried before the parentheses. "(unsignedchar)~_BV(5)" also starts
        // with '(' and ends with ')', and peeling those would leave "unsignedchar)~_BV(5", which
        // matches nothing. Each round that continues shortens the text, so the loop ends.
        if (ConsumePrefix(text, "(unsignedchar)")) {
            continue;
        }
        if (text.size() == 7 && text.substr(0, 5) == "~_BV(" && text[6] == ')' && text[5] >= '0' &&
            text[5] <= '7') {
            return text[5] - '0';
        }
        if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            text = text.substr(1, text.size() - 2);
            continue;
        }
        return std::nullopt;
    }
}

// "(FUSE_CKSEL0 & FUSE_SUT0)" or "(0xFF)": the bits named are programmed
// (0), all others not. A term that is neither a bit of `byte` nor a number
// leaves the default unknown.
std::optional<std::uint8_t> DefaultOfValue(const FuseByte& byte, std::string_view value)
{
    std::string packed = WithoutBlanks(value);
    // The terms are joined by '&' alone, so their grouping does not change the result and all
    // parentheses can go.
    std::erase_if(packed, [](char c) { return c == '(' || c == ')'; });
    if (packed.empty()) {
        return std::nullopt;
    }
    // Starts with all bits unprogrammed, and each term can only clear some. With CKSEL0 at bit 0
    // and SUT0 at bit 4, "FUSE_CKSEL0 & FUSE_SUT0" goes from 0xFF to 0xFE to 0xEE.
    unsigned result = 0xFF;
    std::string_view rest = packed;
    while (true) {
        const std::size_t end = rest.find('&');
        const std::string_view term = rest.substr(0, end);
        // A copy, because ConsumePrefix cuts the view it is given.
        std::string_view name = term;
        if (const auto literal = ReadByteLiteral(term)) {
            result &= *literal;
        } else if (const FuseBit* bit = ConsumePrefix(name, "FUSE_") ? byte.Named(name) : nullptr) {
            result &= ~(1u << bit->position);
        } else {
            return std::nullopt;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return static_cast<std::uint8_t>(result & 0xFFu);
}

// LFUSE_DEFAULT, HFUSE_DEFAULT, EFUSE_DEFAULT, FUSE_DEFAULT, FUSE2_DEFAULT.
bool IsDefaultName(std::string_view name)
{
    if (!name.empty() && (name.front() == 'L' || name.front() == 'H' || name.front() == 'E')) {
        name.remove_prefix(1);
    }
    if (!ConsumePrefix(name, "FUSE")) {
        return false;
    }
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
        name.remove_prefix(1);
    }
    return name == "_DEFAULT";
}

// Files one #define of a section; a line that is neither a default nor a readable new bit leaves
// the byte as it was.
void AddDefinition(FuseByte& byte, const Definition& definition)
{
    std::string_view name = definition.name;
    // Defaults are sorted out first, since "FUSE_DEFAULT" also carries the FUSE_ prefix of the
    // bits. The first default that can be read stays; one that cannot leaves the place open for a
    // later one.
    if (IsDefaultName(name)) {
        if (!byte.factoryDefault) {
            byte.factoryDefault = DefaultOfValue(byte, definition.value);
        }
        return;
    }
    if (!ConsumePrefix(name, "FUSE_") || name.empty()) {
        return;
    }
    const std::optional<int> position = BitOfValue(definition.value);
    // A bit or a name that comes again keeps its first definition.
    if (!position || byte.BitAt(*position) != nullptr || byte.Named(name) != nullptr) {
        return;
    }
    byte.bits.push_back({*position, std::string(name), Collapsed(definition.comment)});
}

} // namespace

// The pointer leads into `bits`, so adding a bit may invalidate it.
const FuseBit* FuseByte::BitAt(int position) const
{
    const auto found = std::find_if(bits.begin(), bits.end(), [position](const FuseBit& bit) {
        return bit.position == position;
    });
    return found != bits.end() ? &*found : nullptr;
}

const FuseBit* FuseByte::Named(std::string_view name) const
{
    const auto found = std::find_if(bits.begin(), bits.end(),
                                    [name](const FuseBit& bit) { return bit.name == name; });
    return found != bits.end() ? &*found : nullptr;
}

// Gives the first byte with that memory name, compared exactly. The pointer leads into `bytes` and
// lasts only while that vector is unchanged.
const FuseByte* FuseHeader::Byte(std::string_view memory) const
{
    const auto found = std::find_if(bytes.begin(), bytes.end(), [memory](const FuseByte& byte) {
        return byte.memory == memory;
    });
    return found != bytes.end() ? &*found : nullptr;
}

FuseHeader ReadFuseHeader(std::string_view text)
{
    FuseHeader header;
    FuseByte* section = nullptr;
    ForEachLine(text, [&header, &section](std::string_view line) {
        if (const auto comment = LoneComment(line)) {
            const std::string title = Collapsed(*comment);
            std::string memory = MemoryOfTitle(title);
            // Any lone comment ends the section, even one that is no fuse title, so that later
            // definitions are not added to the wrong byte.
            section = nullptr;
            if (!memory.empty()) {
                header.bytes.push_back({title, std::move(memory), {}, std::nullopt});
                // push_back may move the earlier bytes, so the pointer is taken anew after each
                // one and no older pointer is kept.
                section = &header.bytes.back();
            }
            return;
        }
        const auto definition = ReadDefinition(line);
        if (!definition) {
            return;
        }
        // Tested before the section's definitions, because this name also starts with FUSE_ and
        // may stand outside any section.
        if (definition->name == "FUSE_MEMORY_SIZE") {
            if (const auto size = ReadByteLiteral(definition->value)) {
                header.memorySize = static_cast<int>(*size);
            }
        } else if (section != nullptr) {
            AddDefinition(*section, *definition);
        }
    });
    // A part with one fuse byte has avrdude's memory "fuse", whatever the
    // header calls its section ("Low Fuse Byte" on some of them).
    if (header.memorySize == 1 && header.bytes.size() == 1) {
        header.bytes.front().memory = "fuse";
    }
    return header;
}
