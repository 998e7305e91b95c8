#include "app/main_dlg.h"

#include "operations/result_file.h"
#include "operations/status_texts.h"
#include "resources/resource_ids.h"

qintptr CMainDlg::OnJobDone(quintptr, qintptr)
{
    // The notice names no job: the pages' status labels tell what waits.
    for (const PageOperations* page : {&kLockBitsPage, &kFuseBitsPage, &kCalibrationPage}) {
        const std::string status = ItemText(page->page, IDC_INFO_LABEL);
        if (status == page->pendingRead) {
            const std::string bits = ReadResultBits(m_filesDir + std::string(page->resultFile));
            if (bits.empty()) {
                SetItemText(page->page, IDC_INFO_LABEL, page->readFailed);
                break;
            }
            ShowReadBits(page->page, bits);
            SetItemText(page->page, IDC_INFO_LABEL, kReadComplete);
        } else if (status == page->pendingWrite) {
            SetItemText(page->page, IDC_INFO_LABEL, kResultsInCommandWindow);
        }
    }
    FinishPartDetection();
    return 0;
}
