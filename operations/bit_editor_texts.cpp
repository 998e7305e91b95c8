/*
 * Chooses the byte the bit editor opens with and words what it shows. StartOfBitEditor tries the
 * box's text through SingleByteOf, then the factory default, then 0xFF, and records which one it
 * took; StartNote turns that record into a note. BitBoxText and BitEditorHeading work from a
 * FuseByte that may be null, ByteSummary from the plain value.
 */
#include "operations/bit_editor_texts.h"

#include "catalogue/text_helpers.h"

#include <algorithm>

namespace {

constexpr int kBits = 8;

} // namespace

std::optional<std::uint8_t> SingleByteOf(std::string_view bitText)
{
    bitText = TrimSpaces(bitText);
    // The length is tested too because all_of also passes on empty text; it keeps the value within
    // eight bits as well.
    if (bitText.size() != kBits ||
        !std::all_of(bitText.begin(), bitText.end(), [](char c) { return c == '0' || c == '1'; })) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : bitText) {
        value = value << 1 | static_cast<unsigned>(c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

BitEditorStart StartOfBitEditor(std::string_view bitText,
                                std::optional<std::uint8_t> factoryDefault)
{
    if (const auto value = SingleByteOf(bitText)) {
        return {*value, BitEditorStart::From::Text};
    }
    if (factoryDefault) {
        return {*factoryDefault, BitEditorStart::From::FactoryDefault};
    }
    // A 0 bit means programmed, so 0xFF is the byte with nothing programmed.
    return {0xFF, BitEditorStart::From::Unprogrammed};
}

std::string StartNote(const BitEditorStart& start)
{
    switch (start.from) {
    case BitEditorStart::From::Text:
        break;
    case BitEditorStart::From::FactoryDefault:
        return "The box does not hold one byte: shown is the factory default.";
    case BitEditorStart::From::Unprogrammed:
        return "The box does not hold one byte: shown are all bits unprogrammed.";
    }
    return {};
}

std::string BitBoxText(const FuseByte* byte, int position)
{
    std::string text = "Bit " + std::to_string(position);
    if (byte == nullptr) {
        return text;
    }
    const FuseBit* bit = byte->BitAt(position);
    // The byte has names but none for this position, which is told apart from having no names at
    // all.
    if (bit == nullptr) {
        return text + ": (unused)";
    }
    text += ": " + bit->name;
    if (!bit->comment.empty()) {
        text += " (" + bit->comment + ")";
    }
    return text;
}

std::string ByteSummary(std::uint8_t value)
{
    std::string text = HexByteText(value) + " = ";
    for (int position = kBits - 1; position >= 0; --position) {
        text += (value >> position & 1u) != 0 ? '1' : '0';
    }
    return text;
}

std::string BitEditorHeading(const FuseByte* byte)
{
    const std::string title = byte != nullptr && !byte->title.empty() ? byte->title : "Bits";
    return title + " (checked = programmed = 0)";
}
