#include "app/start_preset.h"

#include "app/main_dlg.h"
#include "platform/message_box.h"

#include <QString>

void ChooseStartPreset(CMainDlg& window, const std::string& name)
{
    if (window.ChoosePreset(name)) {
        return;
    }
    MessageBox(&window,
               QStringLiteral("There is no preset named \"%1\".")
                   .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
               QStringLiteral("Error"), MB_ICONERROR | MB_TOPMOST);
}
