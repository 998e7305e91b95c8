#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "jobs/job_script.h"
#include "jobs/port_access_note.h"
#include "platform/dialog_item.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

void CMainDlg::RunAvrdude(std::string operationArguments)
{
    const bool verify =
        IsDlgButtonChecked(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK) == BST_CHECKED;
    const std::string port = ItemText(PAGE_SETUP, IDC_SECOND_LIST);
    const std::string commandLine =
        ComposeCommandLine(ItemText(PAGE_PROGRAMMING, IDC_MAIN_LIST),
                           ItemText(PAGE_SETUP, IDC_MAIN_LIST), port, verify, operationArguments);
    const std::string script = ComposeBatchScript(commandLine, m_relaunchProgram);

    CFile file;
    if (!file.Open(m_filesDir + std::string(kScriptFileName),
                   CFile::modeCreate | CFile::modeWrite)) {
        MessageBox(this, QStringLiteral("Error creating tmp file"), QStringLiteral("Error"),
                   MB_ICONERROR | MB_TOPMOST);
        return;
    }
    file.Write(script); // a write error leaves here as the file exception
    file.Abort();
    // avrdude's own word on a port it cannot open is a bare system error.
    // A USB programmer's device node is found through the bus.
    LaunchCommandWindow(port == "usb" ? UsbAccessNote(m_portRefresher.PresentProgrammers(
                                            ItemText(PAGE_SETUP, IDC_MAIN_LIST)))
                                      : PortAccessNote(port, ReadDeviceAccess(port)));
}

std::string CMainDlg::SafemodeSwitch()
{
    m_avrdudeProbe.Start();
    return TakesSafemodeSwitch(m_avrdudeProbe.Version()) ? "-u " : "";
}
