/*
 * Keeps one bit text per fuse byte behind a single box, and the values read from chips. Choose
 * moves texts between the box and m_entries, with m_shown naming the byte on display. StartRead
 * fixes which byte and part a result belongs to, and FinishRead uses that up, so the radio may
 * change in between.
 */
#include "operations/fuse_radio_texts.h"

#include "operations/bit_codec.h"

namespace {

std::string ReadKey(std::string_view part, std::string_view memory)
{
    // The line break keeps the pairs apart: without it, "ab" with "c" and "a" with "bc" would
    // share a key.
    return std::string(part) + '\n' + std::string(memory);
}

} // namespace

std::string FuseRadioTexts::Choose(std::string_view memory, std::string boxText)
{
    if (memory == m_shown) {
        return boxText;
    }
    const bool first = m_shown.empty();
    if (!first) {
        Entry& left = m_entries[m_shown];
        // Only an edited text loses its bootloader mark; an unchanged one keeps it for the next
        // time its byte is shown.
        if (left.text != boxText) {
            left = {std::move(boxText), false};
        }
    }
    m_shown = std::string(memory);
    Entry& chosen = m_entries[m_shown];
    if (first && chosen.text.empty()) {
        chosen = {std::move(boxText), false};
    }
    return chosen.text;
}

void FuseRadioTexts::StartRead(std::string_view memory, std::string_view part,
                               bool throughBootloader)
{
    m_read = Read{std::string(memory), std::string(part), throughBootloader};
}

bool FuseRadioTexts::FinishRead(std::string text)
{
    if (!m_read) {
        if (!m_shown.empty()) {
            m_entries[m_shown] = {std::move(text), false};
        }
        return true;
    }
    const Read read = std::move(*m_read);
    // Cleared so that a later result with no StartRead of its own is not credited to this byte.
    m_read.reset();
    const std::string bytes = BitsToBytes(text);
    // A text that gives no bytes leaves the earlier value in place.
    if (!read.throughBootloader && !bytes.empty()) {
        m_lastRead[ReadKey(read.part, read.memory)] = static_cast<std::uint8_t>(bytes.front());
    }
    m_entries[read.memory] = {std::move(text), read.throughBootloader};
    return read.memory == m_shown;
}

bool FuseRadioTexts::ShowsBootloaderRead(std::string_view boxText) const
{
    const auto found = m_entries.find(m_shown);
    return found != m_entries.end() && found->second.throughBootloader &&
           found->second.text == boxText;
}

std::optional<std::uint8_t> FuseRadioTexts::LastRead(std::string_view part,
                                                     std::string_view memory) const
{
    const auto found = m_lastRead.find(ReadKey(part, memory));
    return found != m_lastRead.end() ? std::optional(found->second) : std::nullopt;
}
