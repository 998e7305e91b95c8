#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "jobs/job_script.h"
#include "jobs/port_access_note.h"
#include "platform/delete_file.h"
#include "platform/dialog_item.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

bool CMainDlg::RunAvrdude(JobRecord job, std::string operationArguments)
{
    // The last thing before the job: every check and question of the click
    // has been passed.
    if (!ConfirmStopRunningJob(false)) {
        return false;
    }
    job.number = m_jobs.TakeNumber();
    if (job.resultFile) {
        // An earlier read's result must never pass for this one's.
        DeleteFile(job.file);
    }
    if (job.operation == JobRecord::Operation::Backup) {
        m_chipBackup.RemoveEarlierFiles();
    }
    const std::string commandLine = ComposeCommandLine(job.part, job.programmer, job.port,
                                                       job.verify, operationArguments, job.options);
    const std::string script = ComposeBatchScript(commandLine, m_relaunchProgram, job.number);

    CFile file;
    if (!file.Open(m_filesDir + std::string(kScriptFileName),
                   CFile::modeCreate | CFile::modeWrite)) {
        MessageBox(this, QStringLiteral("Error creating tmp file"), QStringLiteral("Error"),
                   MB_ICONERROR | MB_TOPMOST);
        return false;
    }
    file.Write(script); // a write error leaves here as the file exception
    file.Abort();
    // avrdude's own word on a port it cannot open is a bare system error.
    // A USB programmer's device node is found through the bus.
    const std::string note = job.port == "usb"
                                 ? UsbAccessNote(m_portRefresher.PresentProgrammers(job.programmer))
                                 : PortAccessNote(job.port, ReadDeviceAccess(job.port));
    // The command as the script runs it comes first, to be copied into a
    // terminal or a makefile.
    if (!LaunchCommandWindow(note.empty() ? commandLine : commandLine + "\r\n" + note)) {
        return false;
    }
    ShowJobStarted(job);
    m_jobs.Started(std::move(job));
    return true;
}

std::string CMainDlg::SafemodeSwitch()
{
    m_avrdudeProbe.Start();
    return TakesSafemodeSwitch(m_avrdudeProbe.Version()) ? "-u " : "";
}
