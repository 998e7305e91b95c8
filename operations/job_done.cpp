#include "app/main_dlg.h"

qintptr CMainDlg::OnJobDone(quintptr, qintptr)
{
    return 0;
}
