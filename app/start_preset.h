#pragma once

#include <string>

class CMainDlg;

// Chooses the preset named at a start ("korvel --preset NAME") in the main
// window. A name the window does not know (the file was changed after the
// window read it) is said in an error box, and nothing changes.
void ChooseStartPreset(CMainDlg& window, const std::string& name);
