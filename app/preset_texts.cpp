#include "app/preset_texts.h"

#include <initializer_list>

namespace {

// The pieces one after the other.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

} // namespace

std::string PresetReplaceQuestion(std::string_view name)
{
    return Joined({"A preset named \"", name, "\" exists. Replace it?"});
}

std::string PresetDeleteQuestion(std::string_view name)
{
    return Joined({"Delete the preset \"", name, "\"?"});
}

std::string PresetSaveError(std::string_view path, std::string_view error)
{
    return Joined({"Could not save the presets in \"", path, "\": ", error,
                   ". The presets are as they were."});
}

std::string PresetFileWarning(std::string_view path, std::string_view error,
                              std::string_view setAsideAs)
{
    std::string text = Joined({"Could not read the presets file \"", path, "\": ", error, "."});
    if (!setAsideAs.empty()) {
        text += Joined({" It has been kept, as it was, as \"", setAsideAs, "\"."});
    }
    return text + " Korvel goes on with the built-in presets.";
}

std::string PresetMissesMessage(std::string_view name, const PresetMisses& misses)
{
    std::string text = Joined({"The preset \"", name, "\" names what cannot be chosen here:\n"});
    if (misses.part) {
        text += Joined({"- the part \"", *misses.part, "\", which avrdude.conf does not have\n"});
    }
    if (misses.programmer) {
        text += Joined(
            {"- the programmer \"", *misses.programmer, "\", which avrdude.conf does not have\n"});
    }
    if (misses.fileFormat) {
        text += Joined(
            {"- the file format \"", *misses.fileFormat, "\", which Korvel does not know\n"});
    }
    return text + "Everything else it names has been filled in.";
}
