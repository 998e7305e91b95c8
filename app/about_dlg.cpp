/*
 * Builds the About box from the IDD_ABOUTBOX template in the constructor and shows it through
 * DoModal, which picks the modality before it runs the dialog.
 */
#include "app/about_dlg.h"

#include "platform/dialog_item.h"
#include "platform/dialog_units.h"
#include "platform/template_builder.h"
#include "platform/text_bytes.h"
#include "resources/dialog_templates.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"

#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const DialogTemplate& dialog = *FindDialogTemplate(IDD_ABOUTBOX);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(dialog.caption));
    setWindowIcon(ProgramIcon());
    // The font must be set before the units are made: they are taken from font(), and the pixel
    // size and control layout follow from them.
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(dialog.width), units.ToPixelsY(dialog.height));
    BuildControls(this, dialog, units, ProgramIcon());
    // The button exists only once BuildControls has run, so it is looked up afterwards; without
    // one, nothing is connected.
    if (auto* ok = qobject_cast<QPushButton*>(GetDlgItem(this, IDOK))) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal()
{
    // Modal to the main window only, like every box of the program.
    setWindowModality(parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return exec();
}
