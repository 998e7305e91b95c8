/*
 * Chooses the file box for a drop: a box dropped on decides for itself, and only elsewhere does
 * the path's extension count.
 */
#include "app/drop_target.h"

#include "catalogue/text_helpers.h"

namespace {

bool EndsWithEep(std::string_view path)
{
    constexpr std::string_view kExtension = ".eep";
    // The length test comes first, since subtracting from a shorter size would wrap around.
    return path.size() >= kExtension.size() &&
           EqualsIgnoringCase(path.substr(path.size() - kExtension.size()), kExtension);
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
