/*
 * Leaves the choice to the window's ChoosePreset and shows the error box, with the name's bytes
 * turned into text, only when that returns false.
 */
#include "app/start_preset.h"

#include "app/main_dlg.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"

#include <QString>

void ChooseStartPreset(CMainDlg& window, const std::string& name)
{
    if (window.ChoosePreset(name)) {
        return;
    }
    MessageBox(&window, QStringLiteral("There is no preset named \"%1\".").arg(FromBytes(name)),
               QStringLiteral("Error"), MB_ICONERROR | MB_TOPMOST);
}
