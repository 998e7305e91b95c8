// The check of a flash or EEPROM file, in every format, and the sniffer.

#include "fuzz_support.h"
#include "operations/data_file_check.h"
#include "operations/data_file_sniff.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The lines of `text` as the check counts them.
std::size_t LineCount(std::string_view text)
{
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return newlines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::string WithCrLf(std::string_view text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// The count of program headers an ELF header gives (bytes 44 and 45).
std::uint64_t ProgramHeaderCount(std::string_view text)
{
    return static_cast<unsigned char>(text[44]) | static_cast<unsigned char>(text[45]) << 8;
}

bool Same(const DataFileCheck& a, const DataFileCheck& b)
{
    return a.fault == b.fault && a.line == b.line && a.dataBytes == b.dataBytes && a.end == b.end;
}

} // namespace

KORVEL_FUZZ_ENTRY
{
    const std::string_view text = AsText(data, size);
    const std::size_t lines = LineCount(text);
    for (DataFormat format : {DataFormat::IntelHex, DataFormat::SRecord, DataFormat::RawBinary}) {
        const DataFileCheck unbounded = CheckDataFile(text, format);
        const DataFileCheck check = CheckDataFile(text, format, 32768, "flash");
        FUZZ_CHECK(Same(CheckDataFile(text, format, 32768, "flash"), check));
        FUZZ_CHECK(check.line <= lines);
        FUZZ_CHECK(check.line == 0 || check.fault.starts_with("line "));
        if (check.Usable()) {
            FUZZ_CHECK(check.dataBytes > 0 && check.end > 0 && check.end <= 32768);
            FUZZ_CHECK(Same(unbounded, check));
        }
        if (format == DataFormat::RawBinary) {
            continue;
        }
        if (check.Usable()) {
            // Line endings do not matter to records.
            FUZZ_CHECK(Same(CheckDataFile(WithCrLf(text), format, 32768, "flash"), check));
        }
        if (unbounded.Usable()) {
            // Records say what they hold: no data beyond the end.
            FUZZ_CHECK(check.Usable() == (unbounded.end <= 32768));
        }
    }
    const DataFileCheck elf = CheckDataFile(text, DataFormat::Elf, 32768, "flash");
    FUZZ_CHECK(elf.line == 0 && elf.end == 0);
    if (elf.Usable()) {
        // Each loadable segment lies inside the file. A segment may span the
        // whole file, headers included, and two may load the same bytes.
        FUZZ_CHECK(elf.dataBytes > 0 && elf.dataBytes <= ProgramHeaderCount(text) * text.size());
        FUZZ_CHECK(SniffDataFile(text) == DataFileKind::Elf);
    }
    const DataFileKind kind = SniffDataFile(text);
    if (kind == DataFileKind::Elf) {
        FUZZ_CHECK(text.starts_with("\x7F"
                                    "ELF"));
    }
    return 0;
}
