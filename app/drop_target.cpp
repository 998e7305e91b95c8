#include "app/drop_target.h"

namespace {

bool EndsWithEep(std::string_view path)
{
    constexpr std::string_view kExtension = ".eep";
    if (path.size() < kExtension.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower != kExtension[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

DropBox DropTargetBox(DropPlace place, std::string_view path)
{
    switch (place) {
    case DropPlace::FlashBox:
        return DropBox::Flash;
    case DropPlace::EepromBox:
        return DropBox::Eeprom;
    case DropPlace::Elsewhere:
        break;
    }
    return EndsWithEep(path) ? DropBox::Eeprom : DropBox::Flash;
}
