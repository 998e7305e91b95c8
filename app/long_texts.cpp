/*
 * Finds the path boxes by page and id and attaches them to one shared WholeTextField, so the tab
 * control's pages must exist first.
 */
#include "app/long_texts.h"

#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/whole_text_field.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QLineEdit>

void AttachWholeTextFields(CMainDlg* window)
{
    auto* fields = new WholeTextField(window);
    CTabDlgCtrl* tabs = window->TabCtrl();
    for (const int id : {IDC_BITS_EDIT, IDC_EEPROM_FILE}) {
        auto* box = qobject_cast<QLineEdit*>(tabs->GetPageItem(PAGE_PROGRAMMING, id));
        fields->Attach(box, box);
    }
    // QComboBox::lineEdit() returns null unless the list is editable.
    if (auto* port = qobject_cast<QComboBox*>(tabs->GetPageItem(PAGE_SETUP, IDC_SECOND_LIST))) {
        fields->Attach(port->lineEdit(), port);
    }
}
