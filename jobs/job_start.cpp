#include "app/main_dlg.h"

#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "jobs/job_script.h"
#include "jobs/programmer_options.h"
#include "operations/job_questions.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/dialog_item.h"
#include "platform/message_box.h"
#include "platform/pty_process.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

std::optional<JobRecord> CMainDlg::TakeJob(int page, JobRecord::Operation operation,
                                           std::string memory, std::string file, bool anyPart)
{
    JobRecord job;
    job.page = page;
    job.operation = operation;
    job.memory = std::move(memory);
    job.file = std::move(file);
    job.part = ItemText(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    job.programmer = ItemText(PAGE_SETUP, IDC_MAIN_LIST);
    job.port = ItemText(PAGE_SETUP, IDC_SECOND_LIST);
    job.verify =
        IsDlgButtonChecked(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK) == BST_CHECKED;
    // Without them avrdude answers with pages of names instead of a job.
    const char* missing = nullptr;
    if (job.part.empty() && !anyPart) {
        missing = "Choose a part on the Programming page";
    } else if (job.programmer.empty()) {
        missing = "Choose a programmer on the Setup page";
    }
    if (missing != nullptr) {
        MessageBox(this, QString::fromLatin1(missing), QStringLiteral("Error"), MB_ICONERROR);
        return std::nullopt;
    }
    const ProgrammerOptions options = ComposeProgrammerOptions(
        ItemText(PAGE_SETUP, IDC_BAUD_RATE), ItemText(PAGE_SETUP, IDC_BIT_CLOCK),
        ItemText(PAGE_SETUP, IDC_EXTRA_OPTIONS));
    if (!options.error.empty()) {
        MessageBox(this, FromBytes(options.error), QStringLiteral("Error"), MB_ICONERROR);
        return std::nullopt;
    }
    job.options = options.arguments;
    return job;
}

bool CMainDlg::ConfirmStopRunningJob(bool closing)
{
    // A job whose notice has come waits at its pause, or was ended with its
    // window: either way, nothing is cut short.
    const JobRecord* running = m_jobs.Current();
    CommandWindow* window = CommandWindow::Find(FromBytes(kCommandWindowTitle));
    if (running == nullptr || window == nullptr || !window->Process()->IsRunning()) {
        return true;
    }
    // On Yes the job ends with its window, which the next job's launch or
    // the main window's teardown closes: a job that then cannot start after
    // all leaves the running one alone.
    const std::string question = JobRunningQuestion(*running, closing);
    return MessageBox(this, FromBytes(question), QStringLiteral("Job Running"),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
