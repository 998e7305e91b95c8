#include "app/main_dlg.h"

#include "operations/backup_plan.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

void CMainDlg::OnBackUpChip()
{
    auto job = TakeJob(PAGE_PROGRAMMING, JobRecord::Operation::Backup, {}, {});
    if (!job) {
        return;
    }
    // The memories come from the part's record; a part named in the list
    // has one.
    const PartEntry* part = ChosenPart();
    if (part == nullptr) {
        MessageBox(this, QStringLiteral("Choose a part on the Programming page"),
                   QStringLiteral("Error"), MB_ICONERROR);
        return;
    }
    const BackupPlan plan = PlanBackup(*part, ChosenProgrammer());
    const std::optional<std::string> folder = m_chipBackup.AskFolder(job->part, plan);
    if (!folder) {
        return;
    }
    job->file = *folder;
    // The manifest names avrdude's version: asked now, it is in by the end.
    m_avrdudeProbe.Start();
    if (RunAvrdude(*job, BackupArguments(plan, *folder))) {
        m_chipBackup.Started(m_jobs.Current()->number);
    }
}

void CMainDlg::FinishBackup(const JobRecord& job)
{
    const std::optional<AvrdudeVersion>& version = m_avrdudeProbe.Version();
    const std::string avrdude =
        version ? std::to_string(version->major) + "." + std::to_string(version->minor)
                : std::string("unknown");
    const std::string status = m_chipBackup.Finish(job, m_jobs.LastExitStatus(), avrdude);
    if (!status.empty()) {
        SetItemText(PAGE_PROGRAMMING, IDC_STATUS_LABEL, status);
    }
}
