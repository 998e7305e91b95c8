/*
 * Holds the layouts of the About box, the main window and its five pages as constant tables, and
 * finds one by its number. Each array lists the controls of one dialog; kTemplates ties it to the
 * dialog's number, title and size, and FindDialogTemplate searches that table. Control ids are
 * unique only within one dialog, so an id means something only together with its page. Controls of
 * id -1 cannot be told apart by id, so one that code must reach needs a number of its own.
 */
#include "resources/dialog_templates.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using K = ControlKind;
namespace S = ControlStyle;

// The two DropList styles lack kEditable and the two DropDown styles have it, so only the port and
// baud rate boxes, which use the latter, take typed text.
constexpr unsigned kDropList = S::kVerticalScroll;
constexpr unsigned kSortedDropList = S::kSorted | S::kVerticalScroll;
constexpr unsigned kSortedDropDown = S::kSorted | S::kEditable | S::kVerticalScroll;
constexpr unsigned kDropDown = S::kEditable | S::kVerticalScroll;
constexpr unsigned kEdit = S::kAutoHScroll;
constexpr unsigned kCentredEdit = S::kCentred | S::kAutoHScroll;
// Used by the four fuse choices: none of them is a tab stop of its own.
constexpr unsigned kRadio = S::kNotTabStop;

// The fields go by position: kind, id, text, then left, top, width and height, then an optional
// style and an optional descriptive text. A control that needs the last one but no style has to
// pass S::kNone to reach it.
constexpr std::array kAboutControls{
    ControlTemplate{K::Icon, -1, "", 11, 17, 21, 20},
    ControlTemplate{K::Label, -1, "Korvel Version 1.0", 41, 8, 119, 8, S::kNoPrefix},
    ControlTemplate{K::DefaultPushButton, IDOK, "&OK", 178, 7, 50, 14},
};

// The tab control leaves a margin of 7 on all sides: 7 + 214 + 7 is the main window's width of
// 228, and 7 + 206 + 7 its height of 220. Change them together with the size in kTemplates.
constexpr std::array kMainControls{
    ControlTemplate{K::TabControl, IDC_TABCTRL, "", 7, 7, 214, 206, S::kNotTabStop},
};

// Flash and EEPROM repeat one arrangement 46 units apart: file fields at 91 and 137, button rows
// at 107 and 153, group boxes at 80 and 126. Both rows say "Program", "Read" and "Verify", so only
// the ids tell them apart.
constexpr std::array kProgrammingControls{
    ControlTemplate{K::ComboBox, 1000, "", 11, 19, 87, 30, kSortedDropList, "Target device"},
    ControlTemplate{K::CheckBox, 1013, "Verify after programming", 18, 51, 96, 10},
    ControlTemplate{K::PushButton, 1011, "Erase", 126, 47, 50, 14},
    ControlTemplate{K::ComboBox, 1001, "", 89, 63, 87, 30, kDropList, "File format to use"},
    ControlTemplate{K::EditField, 1002, "", 17, 91, 139, 14, kEdit, "Flash file"},
    ControlTemplate{K::PushButton, 1003, "...", 159, 91, 16, 14, S::kNone, "Choose flash file"},
    ControlTemplate{K::PushButton, 1004, "Program", 17, 107, 50, 14},
    ControlTemplate{K::PushButton, 1005, "Read", 71, 107, 50, 14},
    ControlTemplate{K::PushButton, 1006, "Verify", 125, 107, 50, 14},
    ControlTemplate{K::EditField, 1024, "", 17, 137, 139, 14, kEdit, "EEPROM file"},
    ControlTemplate{K::PushButton, 1007, "...", 159, 137, 16, 14, S::kNone, "Choose EEPROM file"},
    ControlTemplate{K::PushButton, 1008, "Program", 17, 153, 50, 14},
    ControlTemplate{K::PushButton, 1009, "Read", 71, 153, 50, 14},
    ControlTemplate{K::PushButton, 1010, "Verify", 125, 153, 50, 14},
    ControlTemplate{K::GroupBox, -1, "Target Device", 7, 7, 195, 32},
    ControlTemplate{K::GroupBox, -1, "EEPROM", 7, 126, 195, 44},
    ControlTemplate{K::GroupBox, -1, "FLASH", 7, 80, 195, 44},
    ControlTemplate{K::GroupBox, -1, "Programming Options", 7, 41, 195, 37},
    ControlTemplate{K::Label, 1017, "", 106, 17, 88, 17, S::kNone, "Target device sizes"},
    ControlTemplate{K::Label, -1, "File Format to use:", 22, 65, 61, 8},
    ControlTemplate{K::Label, 1025, " Ready...", 7, 173, 195, 10, S::kSunkenEdge,
                    "Programming status"},
};

// Ids 1000, 1001, 1017 and 1025 also occur on the Programming page with other meanings: 1025 is
// the baud rate here and the status label there. The preset list is left unsorted, since
// PresetList puts the user's presets before the built-in ones.
constexpr std::array kSetupControls{
    ControlTemplate{K::Label, -1, "Preset:", 7, 9, 26, 8},
    ControlTemplate{K::ComboBox, 1028, "", 35, 7, 96, 80, kDropList, "Preset"},
    ControlTemplate{K::PushButton, 1029, "Save...", 135, 6, 32, 14},
    ControlTemplate{K::PushButton, 1030, "Delete", 170, 6, 32, 14},
    ControlTemplate{K::ComboBox, 1000, "", 17, 48, 77, 57, kSortedDropList, "Programmer"},
    ControlTemplate{K::ComboBox, 1001, "", 112, 48, 65, 56, kSortedDropDown, "Port"},
    ControlTemplate{K::GroupBox, -1, "Programmer Interface Select", 7, 27, 195, 45},
    ControlTemplate{K::Label, -1, "Port:", 114, 37, 17, 8},
    ControlTemplate{K::Label, 1017, "", 13, 86, 184, 32, S::kNone, "Programmer description"},
    ControlTemplate{K::GroupBox, -1, "Description", 7, 75, 195, 49},
    ControlTemplate{K::Label, -1, "Programmer:", 18, 37, 42, 8},
    ControlTemplate{K::ComboBox, 1025, "", 60, 139, 60, 80, kDropDown, "Baud rate"},
    ControlTemplate{K::EditField, 1026, "", 160, 139, 36, 14, kEdit, "Bit clock"},
    ControlTemplate{K::EditField, 1027, "", 60, 157, 136, 14, kEdit, "Extra options"},
    ControlTemplate{K::GroupBox, -1, "Programmer Options", 7, 127, 195, 50},
    ControlTemplate{K::Label, -1, "Baud rate:", 13, 141, 45, 8},
    ControlTemplate{K::Label, -1, "Bit clock:", 125, 141, 33, 8},
    ControlTemplate{K::Label, -1, "Extra options:", 13, 159, 45, 8},
};

// Ids 1002, 1003, 1004 and 1017 have the same roles on all three bit pages: bit text, "Program",
// "Read" and status. Keep them in step.
constexpr std::array kLockBitsControls{
    ControlTemplate{K::EditField, 1002, "", 17, 35, 103, 14, kCentredEdit, "Lock bits"},
    ControlTemplate{K::PushButton, 1003, "Program", 17, 51, 50, 14},
    ControlTemplate{K::PushButton, 1004, "Read", 71, 51, 50, 14},
    ControlTemplate{K::GroupBox, -1, "Lock Bits", 7, 7, 195, 90},
    ControlTemplate{K::Label, -1, "(MSB) 7 6 5 4 3 2 1 0 (LSB)", 27, 22, 86, 8},
    ControlTemplate{K::Label, 1017, " Ready...", 18, 69, 100, 10, S::kSunkenEdge},
};

// The lock bits layout with four fuse choices added on the right, 14 units apart from 29 to 71.
constexpr std::array kFuseBitsControls{
    ControlTemplate{K::EditField, 1002, "", 17, 35, 103, 14, kCentredEdit, "Fuse bits"},
    ControlTemplate{K::PushButton, 1003, "Program", 17, 51, 50, 14},
    ControlTemplate{K::PushButton, 1004, "Read", 71, 51, 50, 14},
    ControlTemplate{K::GroupBox, -1, "Fuse Bits", 7, 7, 195, 90},
    ControlTemplate{K::Label, -1, "(MSB) 7 6 5 4 3 2 1 0 (LSB)", 27, 22, 86, 8},
    ControlTemplate{K::Label, 1017, " Ready...", 18, 69, 100, 10, S::kSunkenEdge},
    ControlTemplate{K::RadioButton, 1018, "Fuse", 128, 29, 31, 10, kRadio},
    ControlTemplate{K::RadioButton, 1019, "eFuse", 128, 43, 35, 10, kRadio},
    ControlTemplate{K::RadioButton, 1020, "H Fuse", 128, 57, 38, 10, kRadio},
    ControlTemplate{K::RadioButton, 1021, "L Fuse", 128, 71, 37, 10, kRadio},
    ControlTemplate{K::Label, -1, "Select a Fuse to Edit", 129, 16, 66, 8},
};

// The bit field is 178 wide instead of 103, as it takes a row of several bytes.
constexpr std::array kCalibrationControls{
    ControlTemplate{K::EditField, 1002, "", 16, 38, 178, 14, kCentredEdit, "Calibration bits"},
    ControlTemplate{K::PushButton, 1003, "Program", 39, 55, 50, 14},
    ControlTemplate{K::PushButton, 1004, "Read", 114, 55, 50, 14},
    ControlTemplate{K::GroupBox, -1, "Calibration Bits", 7, 7, 195, 90},
    ControlTemplate{K::Label, -1, "(MSB) 76543210 (LSB), (MSB) 76543210 (LSB), etc...", 18, 25, 171,
                    8},
    ControlTemplate{K::Label, 1017, " Ready...", 18, 72, 176, 10, S::kSunkenEdge},
};

// Page sizes differ, but the controls of every page end by 202 across and 183 down, within the tab
// control's 214 by 206. A control placed further out may not fit there.
constexpr std::array kTemplates{
    DialogTemplate{IDD_ABOUTBOX, "About...", 235, 65, kAboutControls},
    DialogTemplate{IDD_MAIN, "Korvel", 228, 220, kMainControls},
    DialogTemplate{IDD_PAGE_PROGRAMMING, "", 275, 233, kProgrammingControls},
    DialogTemplate{IDD_PAGE_SETUP, "", 277, 218, kSetupControls},
    DialogTemplate{IDD_PAGE_LOCKBITS, "", 248, 199, kLockBitsControls},
    DialogTemplate{IDD_PAGE_FUSEBITS, "", 293, 231, kFuseBitsControls},
    DialogTemplate{IDD_PAGE_CALIBRATION, "", 333, 257, kCalibrationControls},
};

} // namespace

// The pointer leads into a constant table that lives as long as the program, so the caller may
// keep it and must not delete it.
const DialogTemplate* FindDialogTemplate(int templateId)
{
    for (const DialogTemplate& dialog : kTemplates) {
        if (dialog.id == templateId) {
            return &dialog;
        }
    }
    return nullptr;
}
