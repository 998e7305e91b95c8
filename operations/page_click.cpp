#include "app/main_dlg.h"

qintptr CMainDlg::OnPageClick(quintptr, qintptr)
{
    return 0;
}
