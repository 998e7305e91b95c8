#include "app/main_dlg.h"

#include "jobs/job_script.h"
#include "platform/command_window.h"
#include "platform/terminal_view.h"
#include "platform/text_bytes.h"

void CMainDlg::CloseCommandWindow()
{
    if (CommandWindow* window = CommandWindow::Find(FromBytes(kCommandWindowTitle))) {
        window->close();
    }
}

bool CMainDlg::LaunchCommandWindow(std::string_view firstLine)
{
    CloseCommandWindow();
    // Nothing is kept: the window is found again by its title, and it
    // deletes itself once its script has ended.
    auto* window = new CommandWindow(FromBytes(kCommandWindowTitle));
    window->setWindowIcon(windowIcon());
    if (!firstLine.empty()) {
        // Korvel's own line, shown before anything the script prints.
        window->Terminal()->Feed(QByteArray(firstLine.data(), qsizetype(firstLine.size())) +
                                 "\r\n");
    }
    if (!window->Run(FromBytes(m_filesDir + std::string(kScriptFileName)))) {
        delete window;
        return false;
    }
    window->show();
    return true;
}
