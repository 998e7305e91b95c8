/*
 * Finds the device header of a part and reads it, together with the headers it includes. The
 * part's description becomes a macro, avr/io.h is searched for the branch that tests this macro,
 * and the include in that branch names the header to start from. From there LookUpFuseHeader stops
 * at the first header with fuse bytes, while PartHeaderTexts joins the texts of all it reaches.
 * Both walks share a set of names already visited, which together with the limits on depth and
 * count bounds the work even when headers include each other.
 */
#include "catalogue/fuse_header_lookup.h"

#include "catalogue/text_helpers.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace {

// Far above the largest avr-libc header (about 400 KB); what lies beyond is
// not read.
constexpr std::size_t kMaxHeaderBytes = 2 * 1024 * 1024;
// How far includes are followed from a part's header, and how many files are
// read for one part at most.
constexpr int kMaxIncludeDepth = 3;
// The count is that of names tried, so a header that could not be opened uses up a place too.
constexpr std::size_t kMaxHeadersRead = 16;

// Empty when the text does not start with an identifier character; the callers take that as "no
// name here".
std::string_view LeadingIdentifier(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && IsIdentifierChar(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

// Both views point into the line that was read.
struct Directive
{
    std::string_view name; // "elif", "include", ...
    std::string_view rest; // what follows it
};

// Blanks are allowed before and after the '#', so "#  include <avr/iom328p.h>" gives "include" and
// "<avr/iom328p.h>". A lone '#' gives an empty name, which matches no directive.
std::optional<Directive> ReadDirective(std::string_view line)
{
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#') {
        return std::nullopt;
    }
    line = SkipBlanks(line.substr(1));
    const std::string_view name = LeadingIdentifier(line);
    return Directive{name, SkipBlanks(line.substr(name.size()))};
}

// The macros that a condition tests with "defined X" or "defined (X)".
std::vector<std::string_view> TestedMacros(std::string_view condition)
{
    std::vector<std::string_view> macros;
    constexpr std::string_view kDefined = "defined";
    for (std::size_t at = condition.find(kDefined); at != std::string_view::npos;
         at = condition.find(kDefined, at + 1)) {
        // Skips a "defined" that is only the tail of a longer identifier, such as "undefined".
        if (at > 0 && IsIdentifierChar(condition[at - 1])) {
            continue;
        }
        std::string_view rest = SkipBlanks(condition.substr(at + kDefined.size()));
        if (!rest.empty() && rest.front() == '(') {
            rest = SkipBlanks(rest.substr(1));
        }
        if (const std::string_view macro = LeadingIdentifier(rest); !macro.empty()) {
            macros.push_back(macro);
        }
    }
    return macros;
}

// A header name safe to append to the avr/ folder: no folders, no "..".
bool IsPlainHeaderName(std::string_view name)
{
    // The length test keeps the substr in range and refuses a bare ".h".
    return name.size() > 2 && name.substr(name.size() - 2) == ".h" &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return IsIdentifierChar(c) || c == '.' || c == '-'; }) &&
           name.find("..") == std::string_view::npos;
}

// The bare name in "<avr/iom328p.h>" or "\"iom168.h\"", or empty.
std::string AvrHeaderOfInclude(std::string_view operand)
{
    std::string_view name;
    if (operand.size() >= 2 && operand.front() == '<') {
        // The count is the position of '>' less the one character skipped in front: in
        // "<avr/iom328p.h>" it stands at 14, so 13 characters are taken, "avr/iom328p.h".
        name = operand.substr(1, operand.find('>') - 1);
        constexpr std::string_view kAvr = "avr/";
        if (name.substr(0, kAvr.size()) != kAvr) {
            return {};
        }
        name.remove_prefix(kAvr.size());
    } else if (operand.size() >= 2 && operand.front() == '"') {
        name = operand.substr(1);
        name = name.substr(0, name.find('"'));
    }
    // An operand in neither form, such as a macro, has left the name empty and is refused here as
    // well.
    return IsPlainHeaderName(name) ? std::string(name) : std::string();
}

// At most kMaxHeaderBytes of the file; nullopt when it cannot be opened or its size cannot be
// told. A longer file is cut without notice.
std::optional<std::string> ReadHeader(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast to an unsigned size turns it
    // into a huge one.
    if (size < 0 || !file) {
        return std::nullopt;
    }
    std::string text(std::min(static_cast<std::size_t>(size), kMaxHeaderBytes), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps only what was really read, so a short read leaves no trailing zero bytes in the text.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// The first header, from `name` on through its includes, that defines fuse
// bytes.
std::optional<FuseHeader> FuseHeaderFrom(const std::string& avrDir, const std::string& name,
                                         int depth, std::set<std::string>& read)
{
    // The insert comes last, so only names within the limits are recorded. When it finds the name
    // already there, the header was visited before; this ends circular includes.
    if (depth > kMaxIncludeDepth || read.size() >= kMaxHeadersRead || !read.insert(name).second) {
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadHeader(avrDir + name);
    if (!text) {
        return std::nullopt;
    }
    FuseHeader header = ReadFuseHeader(*text);
    if (!header.bytes.empty()) {
        return header;
    }
    // Depth first, in the order of the include lines: everything below one include is tried before
    // the next.
    for (const std::string& included : IncludedHeaders(*text)) {
        if (auto found = FuseHeaderFrom(avrDir, included, depth + 1, read)) {
            return found;
        }
    }
    return std::nullopt;
}

// Walks as FuseHeaderFrom does, but does not stop at a find: each header's text comes before those
// of the headers it includes.
void AppendHeaderTexts(const std::string& avrDir, const std::string& name, int depth,
                       std::set<std::string>& read, std::string& texts)
{
    if (depth > kMaxIncludeDepth || read.size() >= kMaxHeadersRead || !read.insert(name).second) {
        return;
    }
    const std::optional<std::string> text = ReadHeader(avrDir + name);
    if (!text) {
        return;
    }
    texts += *text;
    // Keeps the last line of a file that has no final newline from joining the first line of the
    // next.
    texts += '\n';
    for (const std::string& included : IncludedHeaders(*text)) {
        AppendHeaderTexts(avrDir, included, depth + 1, read, texts);
    }
}

} // namespace

std::string PartMacro(std::string_view description)
{
    // The identifier at the start must be the whole description; "ATmega328P" passes, while "AT
    // mega" yields only "AT" and is refused.
    if (description.empty() || LeadingIdentifier(description).size() != description.size()) {
        return {};
    }
    return "__AVR_" + std::string(description) + "__";
}

std::string HeaderForMacro(std::string_view ioHeader, std::string_view macro)
{
    // An empty macro would equal the empty name read from an #ifdef without operand.
    if (macro.empty()) {
        return {};
    }
    // True while the lines read belong to a branch whose condition names the macro. Each new
    // condition sets it afresh.
    bool tested = false;
    std::string header;
    ForEachLine(ioHeader, [&](std::string_view line) {
        const std::optional<Directive> directive = ReadDirective(line);
        // ForEachLine is not stopped from here, so once the header is found the remaining lines
        // are passed over.
        if (!header.empty() || !directive) {
            return;
        }
        if (directive->name == "if" || directive->name == "elif") {
            const std::vector<std::string_view> macros = TestedMacros(directive->rest);
            // Whole names are compared, so a test of __AVR_ATmega328__ does not count for
            // __AVR_ATmega328P__.
            tested = std::find(macros.begin(), macros.end(), macro) != macros.end();
        } else if (directive->name == "ifdef") {
            tested = LeadingIdentifier(directive->rest) == macro;
        } else if (directive->name == "else" || directive->name == "endif") {
            tested = false;
        } else if (directive->name == "include" && tested) {
            header = AvrHeaderOfInclude(directive->rest);
            tested = false;
        }
    });
    return header;
}

// Includes are taken from every conditional branch and repeats are kept; the set of visited names
// in the two walks deals with those.
std::vector<std::string> IncludedHeaders(std::string_view text)
{
    std::vector<std::string> headers;
    ForEachLine(text, [&](std::string_view line) {
        const std::optional<Directive> directive = ReadDirective(line);
        if (directive && directive->name == "include") {
            if (std::string header = AvrHeaderOfInclude(directive->rest); !header.empty()) {
                headers.push_back(std::move(header));
            }
        }
    });
    return headers;
}

std::optional<FuseHeader> LookUpFuseHeader(const std::string& includeDir,
                                           std::string_view description)
{
    const std::string avrDir = includeDir + "avr/";
    const std::optional<std::string> io = ReadHeader(avrDir + "io.h");
    if (!io) {
        return std::nullopt;
    }
    const std::string header = HeaderForMacro(*io, PartMacro(description));
    if (header.empty()) {
        return std::nullopt;
    }
    // Starts empty for each lookup, so the limit on headers applies to one part at a time.
    std::set<std::string> read;
    return FuseHeaderFrom(avrDir, header, 0, read);
}

std::string PartHeaderTexts(const std::string& includeDir, std::string_view description)
{
    const std::string avrDir = includeDir + "avr/";
    const std::optional<std::string> io = ReadHeader(avrDir + "io.h");
    if (!io) {
        return {};
    }
    const std::string header = HeaderForMacro(*io, PartMacro(description));
    if (header.empty()) {
        return {};
    }
    std::set<std::string> read;
    std::string texts;
    AppendHeaderTexts(avrDir, header, 0, read, texts);
    return texts;
}
