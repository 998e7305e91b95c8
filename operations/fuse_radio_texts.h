#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The bit text of each fuse byte of the Fuse Bits page for the run: the page
// has one box for all of them, and a text read or typed for one byte must
// never be written to another. Also remembers, per part and byte, the value
// last read from the chip, against which a write's clock change is counted.
class FuseRadioTexts
{
public:
    // The radio of `memory` ("hfuse") was chosen while the box held
    // `boxText`: the box's text stays with the byte shown until now, and the
    // text returned, the chosen byte's own (empty if none), is the box's
    // new text. The first byte chosen takes over a text typed before any was.
    std::string Choose(std::string_view memory, std::string boxText);

    // The byte the box shows, empty before any radio was chosen.
    const std::string& Shown() const { return m_shown; }

    // A read of `memory` of the part described `part` starts.
    void StartRead(std::string_view memory, std::string_view part, bool throughBootloader);

    // The read's job ended with `text`. The text is kept
    // for the byte read, whichever byte the box shows now; true when that is
    // the byte shown, whose box then takes the text. With no read started,
    // the text belongs to the byte shown.
    bool FinishRead(std::string text);

    // Whether the box's `boxText` for the byte shown is a value read through
    // a bootloader, and so not the chip's.
    bool ShowsBootloaderRead(std::string_view boxText) const;

    // The value of `memory` last read from the chip of the part described
    // `part` in this run, not counting reads through a bootloader.
    std::optional<std::uint8_t> LastRead(std::string_view part, std::string_view memory) const;

private:
    struct Entry
    {
        std::string text;
        bool throughBootloader = false; // the text as read through a bootloader
    };
    struct Read
    {
        std::string memory;
        std::string part;
        bool throughBootloader = false;
    };

    std::map<std::string, Entry, std::less<>> m_entries;
    std::map<std::string, std::uint8_t, std::less<>> m_lastRead; // by part '\n' memory
    std::string m_shown;
    std::optional<Read> m_read;
};
