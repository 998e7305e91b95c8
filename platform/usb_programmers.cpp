/*
 * Extracts USB vendor and product id pairs for each named programmer in the text of an avrdude
 * configuration. ReadDefinitions cuts the text into lines and fills one Definition per programmer
 * block, with ReadLine storing the settings it knows. ScanUsbProgrammerIds then takes the
 * definitions in file order, links each to the parents already seen, and has Resolve merge that
 * chain into one vendor id and a list of product ids. Nothing is reported as an error: unreadable
 * numbers and unknown settings are passed over.
 */
#include "platform/usb_programmers.h"

#include <map>
#include <optional>

namespace {

struct Definition
{
    std::string id;
    std::string parent;
    // Empty when the setting is absent or its number unreadable; either way Resolve looks to the
    // parent.
    std::optional<std::uint16_t> vid;
    std::vector<std::uint16_t> pids;
    // Tells a missing usbpid from one whose list is empty: only the missing one is inherited.
    bool pidsGiven = false;
    std::string type;
    std::string connection;
};

// What avrdude itself takes for a programmer whose definition gives no USB
// ids: Atmel's vendor id, and the product id its type stands for.
constexpr std::uint16_t kAtmelVid = 0x03eb;
struct TypeProduct
{
    std::string_view typePrefix;
    std::uint16_t pid;
};
constexpr TypeProduct kTypeProducts[] = {
    {"jtagmkii", 0x2103}, {"stk500v2", 0x2104}, {"stk600", 0x2106}, {"dragon", 0x2107}};

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A number as avrdude.conf writes it: 0x and hexadecimal digits, or decimal.
std::optional<std::uint16_t> ReadNumber(std::string_view text)
{
    text = Trim(text);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Six digits at most keep the sum below far from overflow: the largest, ffffff, is 16777215.
    // The 16-bit limit is checked afterwards.
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * static_cast<unsigned>(base) + digit;
    }
    if (value > 0xffff) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// The quoted text in `text`, "" when there is none.
std::string Quoted(std::string_view text)
{
    const auto open = text.find('"');
    // Without an opening quote this passes npos on, so a missing and an unclosed quote both give
    // "".
    const auto close = open == std::string_view::npos ? open : text.find('"', open + 1);
    return close == std::string_view::npos ? std::string()
                                           : std::string(text.substr(open + 1, close - open - 1));
}

// The value of "key = value;" when `line` sets `key`.
std::optional<std::string_view> Value(std::string_view line, std::string_view key)
{
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    std::string_view rest = Trim(line.substr(key.size()));
    // The equals sign must follow the key directly or after blanks, so a longer name that merely
    // begins with `key` is refused.
    if (!rest.starts_with('=')) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    return Trim(rest.substr(0, rest.find(';')));
}

void ReadLine(std::string_view line, Definition& definition)
{
    if (const auto id = Value(line, "id")) {
        definition.id = Quoted(*id);
    } else if (const auto type = Value(line, "type")) {
        definition.type = Quoted(*type);
    } else if (const auto connection = Value(line, "connection_type")) {
        definition.connection = std::string(*connection);
    } else if (const auto vid = Value(line, "usbvid")) {
        definition.vid = ReadNumber(*vid);
    } else if (const auto pids = Value(line, "usbpid")) {
        definition.pidsGiven = true;
        std::string_view list = *pids;
        while (!list.empty()) {
            const auto comma = list.find(',');
            if (const auto pid = ReadNumber(list.substr(0, comma))) {
                definition.pids.push_back(*pid);
            }
            // For "0x2103, 0x2104" the first pass reads 0x2103 and leaves " 0x2104"; ReadNumber
            // trims the blank. The last item has no comma and empties the list.
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
}

std::vector<Definition> ReadDefinitions(std::string_view text)
{
    std::vector<Definition> definitions;
    bool inProgrammer = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The comment goes before trimming, so that "; # end" still becomes ";" and closes the
        // block.
        line = Trim(line.substr(0, line.find('#')));
        // A part also ends an open programmer block, which keeps the part's own id out of the last
        // definition.
        if (line.starts_with("programmer") || line.starts_with("part")) {
            inProgrammer = line.starts_with("programmer");
            if (inProgrammer) {
                definitions.emplace_back();
                if (line.find("parent") != std::string_view::npos) {
                    definitions.back().parent = Quoted(line);
                }
            }
        } else if (line == ";") {
            inProgrammer = false;
        } else if (inProgrammer) {
            ReadLine(line, definitions.back());
        }
    }
    return definitions;
}

struct Resolved
{
    std::uint16_t vid = kAtmelVid;
    std::vector<std::uint16_t> pids;
};

// Each value from the nearest definition of the chain that gives it.
Resolved Resolve(const std::vector<const Definition*>& chain)
{
    Resolved resolved;
    bool vidFound = false;
    bool pidsFound = false;
    std::string type;
    std::string connection;
    for (const Definition* definition : chain) {
        if (!vidFound && definition->vid) {
            resolved.vid = *definition->vid;
            vidFound = true;
        }
        if (!pidsFound && definition->pidsGiven) {
            resolved.pids = definition->pids;
            pidsFound = true;
        }
        // An empty type or connection counts as not given, so the parent's is used.
        if (type.empty()) {
            type = definition->type;
        }
        if (connection.empty()) {
            connection = definition->connection;
        }
    }
    // The built-in ids apply only when the whole chain gives neither vendor nor product. A type
    // "jtagmkii_pdi" over usb then matches the prefix "jtagmkii" and yields 0x03eb with 0x2103.
    if (!pidsFound && !vidFound && connection == "usb") {
        for (const TypeProduct& product : kTypeProducts) {
            if (type.starts_with(product.typePrefix)) {
                resolved.pids.push_back(product.pid);
                break;
            }
        }
    }
    return resolved;
}

} // namespace

std::vector<UsbProgrammerId> ScanUsbProgrammerIds(std::string_view fileText)
{
    // Must stay unchanged from here on: byId and each chain hold pointers to its elements.
    const std::vector<Definition> definitions = ReadDefinitions(fileText);
    std::map<std::string, const Definition*, std::less<>> byId;
    std::vector<UsbProgrammerId> ids;
    for (const Definition& definition : definitions) {
        // The definition, then its parents: they come first in the file. A
        // chain ends at a name not seen, and a loop of parents after as many
        // steps as there are definitions.
        std::vector<const Definition*> chain{&definition};
        for (auto parent = byId.find(definition.parent);
             parent != byId.end() && chain.size() <= definitions.size();
             parent = byId.find(parent->second->parent)) {
            chain.push_back(parent->second);
        }
        if (!definition.id.empty()) {
            // Entered after its own chain is built, so a definition cannot find itself as its
            // parent at this point. With a repeated id, emplace keeps the first definition.
            byId.emplace(definition.id, &definition);
        }
        const Resolved resolved = Resolve(chain);
        // An unnamed definition yields no entries.
        if (definition.id.empty()) {
            continue;
        }
        for (const std::uint16_t pid : resolved.pids) {
            ids.push_back({definition.id, resolved.vid, pid});
        }
    }
    return ids;
}
