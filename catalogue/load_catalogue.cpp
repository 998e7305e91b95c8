#include "app/main_dlg.h"

void CMainDlg::LoadCatalogue()
{
}

void CMainDlg::FreeCatalogueRecords()
{
}
