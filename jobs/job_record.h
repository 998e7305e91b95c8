#pragma once

#include <cstdint>
#include <string>

// One avrdude run as the click that asked for it saw it: what it does and
// the part, programmer and port it was composed with. Taken once, at the
// click, so that nothing changed in the window afterwards (a Detect Part
// that selects another part, say) changes the job or what is said about it.
struct JobRecord
{
    enum class Operation
    {
        Write,
        Read,
        Verify,
        Erase,
        // Reads every memory of the part into the folder `file`.
        Backup,
        // Writes the backup folder `file` back into the part.
        Restore,
    };

    std::uint32_t number = 0; // given when the job starts; 0 before
    int page = 0;             // the page whose button started it
    Operation operation = Operation::Read;
    // avrdude's memory name ("flash", "hfuse", ...); empty for an erase or a backup.
    std::string memory;
    // The user's file that is written, read into or verified against, or
    // one of Korvel's own result files (`resultFile`), which is removed
    // before the job starts so that an earlier result never passes for its.
    std::string file;
    bool resultFile = false;
    std::string part;
    std::string programmer;
    std::string port;
    // The Setup page's baud rate, bit clock and extra options as arguments
    // in shell form; empty when none is given.
    std::string options;
    bool verify = true;
    bool detection = false; // reads the signature for Detect Part

    // What the job does, in words for a question about it: "writing
    // "blink.hex" into the flash of the ATmega328P".
    std::string Describe() const;
};
