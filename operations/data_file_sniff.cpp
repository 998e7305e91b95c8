/*
 * Guesses what a file holds from its start and compares that with the chosen format. The guess
 * goes from the surest sign to the weakest: magic number, then the shape of the first record, then
 * control characters. Checksums and later lines play no part in it.
 */
#include "operations/data_file_sniff.h"

#include <algorithm>

namespace {

// How far text and binary are told apart: a file of text is text from its
// first byte on.
constexpr std::size_t kSniffedBytes = 4096;

bool AllHex(std::string_view digits)
{
    // True for no digits at all, so callers test the length first.
    return std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

std::string_view FirstNonBlankLine(std::string_view bytes)
{
    std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos) {
        return {};
    }
    // Without a newline, find gives npos; the count is then still huge and substr cuts it to the
    // end of the file.
    std::string_view line = bytes.substr(start, bytes.find('\n', start) - start);
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(0, last + 1);
}

bool LooksLikeText(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, kSniffedBytes);
    return std::none_of(head.begin(), head.end(), [](char c) {
        // Through unsigned char, bytes from 0x80 up count as text (UTF-8, say); as a signed char
        // they would be negative and pass for control characters.
        const auto code = static_cast<unsigned char>(c);
        return (code < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || code == 0x7F;
    });
}

} // namespace

DataFileKind SniffDataFile(std::string_view bytes)
{
    // The literal is split because "\x7FE" would take the E as another hex digit.
    if (bytes.starts_with("\x7F"
                          "ELF")) {
        return DataFileKind::Elf;
    }
    const std::string_view line = FirstNonBlankLine(bytes);
    // The shortest records: ":00000001FF" and "S9030000FC".
    if (line.size() >= 11 && line[0] == ':' && AllHex(line.substr(1))) {
        return DataFileKind::IntelHex;
    }
    if (line.size() >= 10 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' &&
        AllHex(line.substr(2))) {
        return DataFileKind::SRecord;
    }
    // An empty or blank file ends up as Text.
    return LooksLikeText(bytes) ? DataFileKind::Text : DataFileKind::Binary;
}

std::optional<DataFormat> FormatOfKind(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::IntelHex:
        return DataFormat::IntelHex;
    case DataFileKind::SRecord:
        return DataFormat::SRecord;
    case DataFileKind::Binary:
        return DataFormat::RawBinary;
    case DataFileKind::Elf:
        return DataFormat::Elf;
    default:
        return std::nullopt;
    }
}

bool ContradictsFormat(DataFileKind kind, DataFormat chosen)
{
    // Raw binary can hold any bytes, so only records, which would be written as their characters,
    // raise the question.
    if (chosen == DataFormat::RawBinary) {
        return kind == DataFileKind::IntelHex || kind == DataFileKind::SRecord;
    }
    // A kind without a format compares as nullopt, which differs from every format, so plain text
    // contradicts "Intel Hex".
    return FormatOfKind(kind) != chosen;
}
