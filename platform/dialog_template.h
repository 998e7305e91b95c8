#pragma once

#include <span>
#include <string_view>

// A dialog template as data: positions and sizes in dialog units, controls in
// template order, which is also their tab order.
enum class ControlKind
{
    Label,
    GroupBox,
    Icon,
    PushButton,
    DefaultPushButton,
    CheckBox,
    RadioButton,
    ComboBox,
    EditField,
    TabControl,
};

namespace ControlStyle {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kSorted = 1u << 0;     // combo box keeps its items sorted
inline constexpr unsigned kEditable = 1u << 1;   // combo box with an edit field
inline constexpr unsigned kCentred = 1u << 2;    // edit field with centred text
inline constexpr unsigned kSunkenEdge = 1u << 3; // static text with a sunken edge
inline constexpr unsigned kNoPrefix = 1u << 4;   // '&' stands for itself
inline constexpr unsigned kNotTabStop = 1u << 5; // left out of the tab order
inline constexpr unsigned kVerticalScroll = 1u << 6;
inline constexpr unsigned kAutoHScroll = 1u << 7;
} // namespace ControlStyle

struct ControlTemplate
{
    ControlKind kind;
    int id; // -1 for controls that no code addresses
    std::string_view text;
    int x;
    int y;
    int width;
    int height;
    unsigned style = ControlStyle::kNone;
    // What a screen reader says of a control whose own text does not tell
    // its purpose: the name of an input without a caption or of a "..."
    // button; the accessible description of a label whose text changes and
    // of a list, so that the text shown is still read as their name.
    std::string_view purpose = {};
};

struct DialogTemplate
{
    int id;
    std::string_view caption;
    int width;
    int height;
    std::span<const ControlTemplate> controls;
};
