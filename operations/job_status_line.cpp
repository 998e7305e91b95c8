#include "app/main_dlg.h"

#include "app/tab_dlg_ctrl.h"
#include "operations/job_outcome.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Flash, EEPROM and erase jobs; Detect Part starts from the Programming page
// too, but its outcome is the part it selects.
bool ShowsOnProgrammingPage(const JobRecord& job)
{
    return job.page == PAGE_PROGRAMMING && !job.detection;
}

} // namespace

void CMainDlg::ShowJobStarted(const JobRecord& job)
{
    if (ShowsOnProgrammingPage(job)) {
        SetItemText(PAGE_PROGRAMMING, IDC_STATUS_LABEL, PendingJobText(job));
    }
}

void CMainDlg::ShowJobOutcome(const JobRecord& job)
{
    if (ShowsOnProgrammingPage(job)) {
        SetItemText(PAGE_PROGRAMMING, IDC_STATUS_LABEL,
                    JobOutcomeText(job, m_jobs.LastExitStatus()));
    }
    // The lock and fuse boxes take the line with their refresh; nothing
    // refreshes the calibration box.
    auto* box = qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_CALIBRATION, IDC_BITS_EDIT));
    if (box == nullptr) {
        return;
    }
    if (!m_calibrationBitsOwnDescription) {
        m_calibrationBitsOwnDescription = box->accessibleDescription();
    }
    const QString line = LastJobLine();
    box->setToolTip(line);
    box->setAccessibleDescription(WithLine(*m_calibrationBitsOwnDescription, line));
}

QString CMainDlg::LastJobLine() const
{
    return FromBytes(
        LastExitStatusLine(m_jobs.LastFinished().has_value(), m_jobs.LastExitStatus()));
}

QString CMainDlg::WithLine(const QString& text, const QString& line)
{
    if (text.isEmpty() || line.isEmpty()) {
        return text + line;
    }
    return text + QLatin1Char('\n') + line;
}
