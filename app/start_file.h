#pragma once

class CMainDlg;
class QString;

// Puts a file named at a start ("korvel FILE") into the Programming page's
// file box that a drop elsewhere on the page would fill: an EEPROM image
// (".eep") into the EEPROM box, any other file into the flash box. A path
// that is no file is said in an error box, and nothing changes. `path` is
// absolute.
void OpenStartFile(CMainDlg& window, const QString& path);
