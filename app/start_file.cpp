/*
 * Checks that a path names something that exists and is no folder, then writes the path as text
 * into one of two edit fields; the file's contents are not read here.
 */
#include "app/start_file.h"

#include "app/drop_target.h"
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

void OpenStartFile(CMainDlg& window, const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir()) {
        const QString problem = file.isDir() ? QStringLiteral("it is a folder, not a file")
                                             : QStringLiteral("there is no such file");
        MessageBox(&window, QStringLiteral("Cannot open %1: %2.").arg(path, problem),
                   QStringLiteral("Error"), MB_ICONERROR | MB_TOPMOST);
        return;
    }
    const DropBox box = DropTargetBox(DropPlace::Elsewhere, QFile::encodeName(path).toStdString());
    const int id = box == DropBox::Eeprom ? IDC_EEPROM_FILE : IDC_BITS_EDIT;
    // GetPageItem gives nullptr for a page that is not there, and qobject_cast passes null on, so
    // a missing control or one of another type leaves everything unchanged.
    if (auto* field =
            qobject_cast<QLineEdit*>(window.TabCtrl()->GetPageItem(PAGE_PROGRAMMING, id))) {
        field->setText(path);
    }
}
