#include "app/main_dlg.h"

#include "operations/result_file.h"
#include "operations/status_texts.h"
#include "resources/resource_ids.h"

qintptr CMainDlg::OnJobDone(quintptr wParam, qintptr lParam)
{
    // The notice names its job and avrdude's exit status; one that names no
    // job (0) is taken for the job under way, as a script of old says it.
    const auto number =
        wParam != 0 ? std::optional(static_cast<std::uint32_t>(wParam)) : std::nullopt;
    const auto status = lParam >= 0 ? std::optional(static_cast<int>(lParam)) : std::nullopt;
    const std::optional<JobRecord> job = m_jobs.Finish(number, status);
    if (!job) {
        // Not the job under way: one replaced by a later job, or a notice
        // that came twice. Nothing waits for it.
        return 0;
    }
    ShowJobOutcome(*job);
    if (job->detection) {
        FinishPartDetection();
    } else {
        FinishPageJob(*job);
    }
    return 0;
}

void CMainDlg::FinishPageJob(const JobRecord& job)
{
    if (job.operation == JobRecord::Operation::Backup) {
        FinishBackup(job);
        return;
    }
    // The page's status label tells what waits on it.
    for (const PageOperations* page : {&kLockBitsPage, &kFuseBitsPage, &kCalibrationPage}) {
        if (page->page != job.page) {
            continue;
        }
        const std::string status = ItemText(page->page, IDC_INFO_LABEL);
        if (status == page->pendingRead) {
            const std::string bits = ReadResultBits(m_filesDir + std::string(page->resultFile));
            if (bits.empty()) {
                SetItemText(page->page, IDC_INFO_LABEL, page->readFailed);
                return;
            }
            ShowReadBits(page->page, bits);
            SetItemText(page->page, IDC_INFO_LABEL, kReadComplete);
        } else if (status == page->pendingWrite) {
            SetItemText(page->page, IDC_INFO_LABEL, kResultsInCommandWindow);
        }
    }
}
