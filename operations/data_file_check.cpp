/*
 * Checks that a file's contents parse in the given format, carry data and fit the chosen memory.
 * CheckDataFile picks the parser: RecordReader splits Intel Hex and S-record text into lines and
 * hands each record to its subclass, which reports data through AddData and the end record through
 * End. A bad line stops the read and comes back with its number. The parsers give a byte count and
 * the end of the highest data; the test against the memory size comes after them and is shared by
 * the formats.
 */
#include "operations/data_file_check.h"

#include "catalogue/text_helpers.h"
#include "operations/elf_file_check.h"
#include "operations/file_fill_text.h"

#include <algorithm>
#include <array>

namespace {

// The value of each byte as a hex digit, or -1.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<std::int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::int8_t>(10 + i);
        values['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

// The bytes of one record: at most 255 after the length or count byte, and
// the checksum.
struct RecordBytes
{
    // Intel Hex needs the most: length, two address bytes, type, 255 data bytes and checksum make
    // 260.
    std::array<std::uint8_t, 262> bytes{};
    std::size_t size = 0;
};

// Reads `digits` as hex pairs into `record`. Empty when they all are; else
// what is wrong with them.
std::string ReadHexPairs(std::string_view digits, RecordBytes& record)
{
    if (digits.size() % 2 != 0) {
        return "an odd number of hex digits";
    }
    if (digits.size() / 2 > record.bytes.size()) {
        return "more bytes than a record can hold";
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = kHexDigits[static_cast<unsigned char>(digits[i])];
        const int low = kHexDigits[static_cast<unsigned char>(digits[i + 1])];
        // -1 has its sign bit set and the digits 0 to 15 do not, so the OR is negative when either
        // half is bad.
        if ((high | low) < 0) {
            const char bad = high < 0 ? digits[i] : digits[i + 1];
            const unsigned code = static_cast<unsigned char>(bad);
            return code > 0x20 && code < 0x7F
                       ? Concat({"'", std::string_view(&bad, 1), "', not a hex digit"})
                       : Concat({"byte ", HexByteText(code), ", not a hex digit"});
        }
        record.bytes[i / 2] = static_cast<std::uint8_t>(high << 4 | low);
    }
    record.size = digits.size() / 2;
    return {};
}

unsigned SumOf(const RecordBytes& record, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += record.bytes[i];
    }
    return sum & 0xFFu;
}

std::uint64_t BigEndian(const RecordBytes& record, std::size_t first, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        value = value << 8 | record.bytes[i];
    }
    return value;
}

// A line without its line ending and the blanks and tabs at its end.
std::string_view TrimEnd(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

// Reads the records of a file line by line; each format gives the meaning of
// one record.
class RecordReader
{
public:
    virtual ~RecordReader() = default;

    // Totals, the end mark and a subclass's address base carry over from line to line, so a reader
    // serves one file.
    DataFileCheck Read(std::string_view text)
    {
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t newline = text.find('\n', start);
            const std::size_t stop = newline == std::string_view::npos ? text.size() : newline;
            const std::string_view line = text.substr(start, stop - start);
            start = stop + 1;
            ++lineNumber;
            // Blank lines count for the line number but are no records, so they may also follow
            // the end record.
            if (IsBlank(line)) {
                continue;
            }
            if (m_ended) {
                return Fault(lineNumber, "a record after the end record");
            }
            // The line holds a character that is not blank, so the trimmed record is not empty and
            // ReadRecord may look at record[0].
            std::string fault = ReadRecord(TrimEnd(line));
            if (!fault.empty()) {
                return Fault(lineNumber, std::move(fault));
            }
        }
        if (!m_ended) {
            DataFileCheck check;
            check.fault = "no end record";
            return check;
        }
        return m_result;
    }

protected:
    // Takes one record; empty, or what is wrong with it.
    virtual std::string ReadRecord(std::string_view record) = 0;

    // dataBytes adds up the counts, while end is one past the highest byte: 16 bytes at 0x100 give
    // 16 and 0x110. An empty record leaves end alone, or its address by itself could make a file
    // seem too large.
    void AddData(std::uint64_t address, std::uint64_t count)
    {
        m_result.dataBytes += count;
        if (count > 0) {
            m_result.end = std::max(m_result.end, address + count);
        }
    }

    void End() { m_ended = true; }

private:
    static DataFileCheck Fault(std::size_t line, std::string fault)
    {
        DataFileCheck check;
        check.fault = Concat({"line ", std::to_string(line), ": ", fault});
        check.line = line;
        return check;
    }

    DataFileCheck m_result;
    bool m_ended = false;
};

// ":LLAAAATT<data>CC": length, address, type 00 to 05, data, checksum.
class IntelHexReader : public RecordReader
{
protected:
    std::string ReadRecord(std::string_view record) override
    {
        if (record[0] != ':') {
            return "does not start with ':'";
        }
        std::string fault = ReadHexPairs(record.substr(1), m_record);
        if (!fault.empty()) {
            return fault;
        }
        // Five bytes surround the data: length, two of address, type and checksum. Without this
        // test the subtraction in the next message could wrap.
        if (m_record.size < 5) {
            return "too short for a record";
        }
        const std::size_t length = m_record.bytes[0];
        if (m_record.size != length + 5) {
            return Concat({"the length field says ", std::to_string(length),
                           " data bytes, the record holds ", std::to_string(m_record.size - 5)});
        }
        const unsigned checksum = m_record.bytes[m_record.size - 1];
        // The bytes and the checksum must add up to 0 modulo 256. For ":00000001FF" the sum is 1
        // and 0x100 - 1 is 0xFF; the outer mask turns 0x100 into 0 when the sum is 0.
        const unsigned expected = (0x100u - SumOf(m_record, m_record.size - 1)) & 0xFFu;
        if (checksum != expected) {
            return Concat({"the checksum is ", HexByteText(checksum), ", the record needs ",
                           HexByteText(expected)});
        }
        return Take(m_record.bytes[3], length);
    }

private:
    std::string Take(unsigned type, std::size_t length)
    {
        static constexpr std::size_t kLengths[] = {0, 0, 2, 4, 2, 4}; // by type; 00 any
        if (type > 5) {
            return Concat({"record type ", HexByteText(type), " is none of 0x00 to 0x05"});
        }
        if (type != 0 && length != kLengths[type]) {
            return Concat({"a record of type ", HexByteText(type), " holds ",
                           std::to_string(kLengths[type]), " bytes, not ", std::to_string(length)});
        }
        // Meant for the fixed lengths of types 2 to 5. Data of more than eight bytes shifts its
        // first bytes out, but type 0 does not use the value.
        const std::uint64_t value = BigEndian(m_record, 4, length);
        switch (type) {
        case 0:
            AddData(m_base + BigEndian(m_record, 1, 2), length);
            break;
        case 1:
            End();
            break;
        case 2:
            // A segment: 0x1000 becomes base 0x10000.
            m_base = value << 4;
            break;
        case 4:
            // The upper 16 address bits: 0x0001 becomes base 0x10000, so a data record at 0x0020
            // then starts at 0x10020.
            m_base = value << 16;
            break;
        default: // start addresses: nothing to write
            break;
        }
        return {};
    }

    RecordBytes m_record;
    // Added to the address of the data records that follow, until another record of type 2 or 4
    // replaces it.
    std::uint64_t m_base = 0;
};

// "Stcc<address><data>ss": type 0 to 9 but 4, count of the bytes after it,
// address of 2, 3 or 4 bytes, data, checksum.
class SRecordReader : public RecordReader
{
protected:
    std::string ReadRecord(std::string_view record) override
    {
        if (record[0] != 'S') {
            return "does not start with 'S'";
        }
        if (record.size() < 2 || record[1] < '0' || record[1] > '9' || record[1] == '4') {
            return "no record type S0 to S9 (but S4)";
        }
        const int type = record[1] - '0';
        std::string fault = ReadHexPairs(record.substr(2), m_record);
        if (!fault.empty()) {
            return fault;
        }
        // Indexed by type; the 0 stands at S4, which was refused above.
        static constexpr std::size_t kAddressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
        const std::size_t addressBytes = kAddressBytes[type];
        // Count, address and checksum must fit. Together with the count test below, this keeps the
        // data length from wrapping: count is then at least addressBytes + 1.
        if (m_record.size < addressBytes + 2) {
            return Concat({"too short for an S", std::to_string(type), " record"});
        }
        const std::size_t count = m_record.bytes[0];
        if (m_record.size != count + 1) {
            return Concat({"the count says ", std::to_string(count), " bytes, the record holds ",
                           std::to_string(m_record.size - 1)});
        }
        const unsigned checksum = m_record.bytes[m_record.size - 1];
        // Here the checksum is the ones' complement of the sum: "S9030000FC" sums to 3, and ~3
        // masked is 0xFC.
        const unsigned expected = ~SumOf(m_record, m_record.size - 1) & 0xFFu;
        if (checksum != expected) {
            return Concat({"the checksum is ", HexByteText(checksum), ", the record needs ",
                           HexByteText(expected)});
        }
        // S0, S5 and S6 are checked like the others but add neither data nor an end.
        if (type >= 1 && type <= 3) {
            // An S1 record with count 19 holds 19 - 2 - 1 = 16 data bytes.
            AddData(BigEndian(m_record, 1, addressBytes), count - addressBytes - 1);
        } else if (type >= 7) {
            End();
        }
        return {};
    }

private:
    RecordBytes m_record;
};

} // namespace

DataFileCheck CheckDataFile(std::string_view bytes, DataFormat format,
                            std::optional<std::uint64_t> memorySize, std::string_view memoryName)
{
    DataFileCheck check;
    if (bytes.empty()) {
        check.fault = "the file is empty";
        return check;
    }
    switch (format) {
    case DataFormat::IntelHex:
        check = IntelHexReader().Read(bytes);
        break;
    case DataFormat::SRecord:
        check = SRecordReader().Read(bytes);
        break;
    case DataFormat::RawBinary:
        check.dataBytes = check.end = bytes.size();
        break;
    case DataFormat::Elf:
        check = CheckElfFile(bytes);
        break;
    }
    if (!check.Usable()) {
        return check;
    }
    if (check.dataBytes == 0) {
        check.noData = true;
        check.fault = format == DataFormat::Elf ? "no loadable segments" : "no data records";
    } else if (memorySize && check.end > *memorySize) {
        // end is one past the last byte, so data ending at 32,768 still fits a memory of 32,768
        // bytes. Without a memory size the comparison is skipped.
        check.fault = Concat({"its data reaches byte ", WithThousands(check.end), ", beyond the ",
                              WithThousands(*memorySize), " bytes of ", memoryName});
    }
    return check;
}
