#include "catalogue/text_helpers.h"

#include "platform/program_path.h"

std::string_view ExtractBetweenView(std::string_view text, std::string_view key,
                                    std::string_view terminator, std::int32_t* valueStart)
{
    const std::size_t found = text.find(key);
    if (found == std::string_view::npos) {
        return {};
    }
    const std::size_t start = found + key.size();
    if (valueStart != nullptr) {
        *valueStart = static_cast<std::int32_t>(start);
    }
    const std::size_t end = text.find(terminator, start);
    if (end == std::string_view::npos) {
        return text.substr(start);
    }
    return text.substr(start, end - start);
}

std::string ExtractBetween(std::string_view text, std::string_view key,
                           std::string_view terminator, std::int32_t* valueStart)
{
    return std::string(ExtractBetweenView(text, key, terminator, valueStart));
}

std::string DirectoryOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(0, slash + 1));
}

std::string GetProgramDir()
{
    return DirectoryOf(ExecutablePath());
}
