/*
 * Builds the wording of the questions and errors about data files; showing them is left to the
 * caller. Each function returns a complete message with names in quotes, and the errors end by
 * saying that nothing was started.
 */
#include "operations/data_file_questions.h"

#include "catalogue/text_helpers.h"

namespace {

// Also used for format names and groups, so these look the same as file names in a message.
std::string Quoted(std::string_view text)
{
    return Concat({"\"", text, "\""});
}

const char* KindDescription(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::IntelHex:
        return "Intel Hex records";
    case DataFileKind::SRecord:
        return "Motorola S-records";
    case DataFileKind::Elf:
        return "an ELF program file";
    case DataFileKind::Binary:
        return "binary data";
    case DataFileKind::Text:
        return "text that is not records";
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return "";
}

} // namespace

const char* FormatName(DataFormat format)
{
    switch (format) {
    case DataFormat::IntelHex:
        return "Intel Hex";
    case DataFormat::RawBinary:
        return "Raw Binary";
    case DataFormat::SRecord:
        return "Motorola S-record";
    case DataFormat::Elf:
        return "ELF";
    }
    return "";
}

std::string ReplaceFileQuestion(std::string_view file)
{
    return Concat({Quoted(file), " already exists. Replace it with what is read from the chip?"});
}

std::string FormatQuestion(std::string_view file, DataFileKind kind, DataFormat chosen)
{
    // Quoted once because the chosen format appears twice: as the mismatch and again as what "No"
    // goes on with.
    const std::string chosenName = Quoted(FormatName(chosen));
    const std::optional<DataFormat> own = FormatOfKind(kind);
    // The "Yes" sentence must appear in the same cases as the Yes button, so both depend on
    // FormatOfKind giving a format. For text that is not records it is left out.
    return Concat({Quoted(file), " looks like ", KindDescription(kind),
                   ", but the chosen file format is ", chosenName, ".\n\n",
                   own ? Concat({"Yes: use ", Quoted(FormatName(*own)), ". "}) : std::string(),
                   "No: go on with ", chosenName, ". Cancel: do nothing."});
}

std::string DataFileError(std::string_view file, std::string_view fault)
{
    // `fault` is a clause without a full stop, such as "the file is empty"; the full stop is added
    // here.
    return Concat({"Cannot use ", Quoted(file), ": ", fault, ". Nothing was started."});
}

std::string ElfReadError(std::string_view file)
{
    return Concat({"Cannot read into ", Quoted(file),
                   " as \"ELF\": avrdude cannot write ELF files. Choose another file format. "
                   "Nothing was started."});
}

std::string EmptyFileBoxError(std::string_view group)
{
    return Concat(
        {"The file box of ", Quoted(group),
         " is empty: enter a file name or choose one with \"...\". Nothing was started."});
}
