#include "KalvenorView.h"

#include "CWinApp.h"
#include "DlgMain.h"

void KalvenorView::OnInitialUpdate()
{
    ToolView::OnInitialUpdate();
    auto* page = new DlgMain(this);
    if (!CreatePage(page)) {
        delete page; // it never had a window
        AfxMessageBox(L"Error creating first page", MB_OK);
    }
}
