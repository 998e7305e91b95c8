/*
 * Words the preset questions and messages around names, paths and errors, which go in unchanged.
 */
#include "app/preset_texts.h"

#include "catalogue/text_helpers.h"

std::string PresetReplaceQuestion(std::string_view name)
{
    return Concat({"A preset named \"", name, "\" exists. Replace it?"});
}

std::string PresetDeleteQuestion(std::string_view name)
{
    return Concat({"Delete the preset \"", name, "\"?"});
}

std::string PresetSaveError(std::string_view path, std::string_view error)
{
    // The full stop is added here, so `error` has to come without one of its own.
    return Concat({"Could not save the presets in \"", path, "\": ", error,
                   ". The presets are as they were."});
}

std::string PresetFileWarning(std::string_view path, std::string_view error,
                              std::string_view setAsideAs)
{
    std::string text = Concat({"Could not read the presets file \"", path, "\": ", error, "."});
    // With an empty `setAsideAs` the sentence about the kept file is left out, and the other two
    // still join up.
    if (!setAsideAs.empty()) {
        text += Concat({" It has been kept, as it was, as \"", setAsideAs, "\"."});
    }
    return text + " Korvel goes on with the built-in presets.";
}

std::string PresetMissesMessage(std::string_view name, const PresetMisses& misses)
{
    // Meant for at least one miss: with none, the heading would stand over an empty list. A miss
    // brings its own line break, so the closing sentence starts on a fresh line.
    std::string text = Concat({"The preset \"", name, "\" names what cannot be chosen here:\n"});
    if (misses.part) {
        text += Concat({"- the part \"", *misses.part, "\", which avrdude.conf does not have\n"});
    }
    if (misses.programmer) {
        text += Concat(
            {"- the programmer \"", *misses.programmer, "\", which avrdude.conf does not have\n"});
    }
    if (misses.fileFormat) {
        text += Concat(
            {"- the file format \"", *misses.fileFormat, "\", which Korvel does not know\n"});
    }
    return text + "Everything else it names has been filled in.";
}
