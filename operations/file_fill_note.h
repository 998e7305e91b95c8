#pragma once

#include "operations/data_file_check.h"

#include <cstdint>
#include <optional>
#include <string>

// The note on a flash or EEPROM file box of how much of the chosen part's
// memory its file fills. The window asks several times a second; the file is
// read again only when something the note depends on has changed.
class FileFillNote
{
public:
    struct Inputs
    {
        std::string path;
        std::optional<std::uint64_t> memorySize;
        std::optional<DataFormat> format; // nullopt: a list entry without a check
    };

    // The note for `inputs` when it differs from the last one given, else
    // nullopt. Empty when there is nothing to say: no file, or one that the
    // check before a write refuses (that check says why).
    std::optional<std::string> Update(const Inputs& inputs);

private:
    struct Key
    {
        Inputs inputs;
        std::int64_t fileSize = -1;
        std::int64_t modified = 0;

        bool operator==(const Key& other) const;
    };

    static std::string Compute(const Inputs& inputs);

    std::optional<Key> m_key;
    std::string m_note;
};
