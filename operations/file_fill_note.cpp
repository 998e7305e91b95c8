/*
 * Keeps the last note and the state of the file it came from, so that frequent calls cost one stat
 * while nothing changes. Update compares the new key with the stored one, and only a difference
 * leads to reading and checking the file.
 */
#include "operations/file_fill_note.h"

#include "operations/file_fill_text.h"
#include "platform/file_contents.h"

#include <sys/stat.h>

bool FileFillNote::Key::operator==(const Key& other) const
{
    return inputs.path == other.inputs.path && inputs.memorySize == other.inputs.memorySize &&
           inputs.format == other.inputs.format && fileSize == other.fileSize &&
           modified == other.modified;
}

std::optional<std::string> FileFillNote::Update(const Inputs& inputs)
{
    // A file that cannot be found keeps size -1, which tells it from an empty one with size 0.
    Key key{inputs};
    struct stat info
    {
    };
    if (!inputs.path.empty() && ::stat(inputs.path.c_str(), &info) == 0) {
        key.fileSize = info.st_size;
        key.modified =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    }
    if (m_key && *m_key == key) {
        return std::nullopt;
    }
    // Stored even when the note stays the same, or the file would be read again on each call.
    m_key = key;
    std::string note = Compute(inputs);
    if (note == m_note) {
        return std::nullopt;
    }
    m_note = note;
    return note;
}

std::string FileFillNote::Compute(const Inputs& inputs)
{
    if (inputs.path.empty() || !inputs.format) {
        return {};
    }
    const FileContents contents = ReadFileContents(inputs.path);
    if (!contents.fault.empty() || contents.bytes.empty()) {
        return {};
    }
    // No memory size is passed, so a file too big for the part still gets a note: 40,000 of 32,768
    // bytes shows 122%.
    const DataFileCheck check = CheckDataFile(contents.bytes, *inputs.format);
    return check.Usable() ? FileFillText(check.dataBytes, inputs.memorySize) : std::string();
}
