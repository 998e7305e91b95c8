#pragma once

class CMainDlg;

// The boxes of `window` that hold a path (the FLASH and EEPROM file boxes, the
// port box) show its tail and give the whole of it in their tooltip and
// accessible description.
void AttachWholeTextFields(CMainDlg* window);
