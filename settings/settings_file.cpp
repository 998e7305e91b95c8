#include "app/main_dlg.h"

void CMainDlg::LoadSettings()
{
}

void CMainDlg::SaveSettings()
{
}
