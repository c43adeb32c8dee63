/*
 * Opens the view on the main menu page; if the page cannot be created, it is deleted and an error
 * box is shown.
 */
#include "FRFView.h"

#include "FRFPages.h"
#include "QueryDlg.h"
#include "ToolDialog.h"

namespace FRFTool {

void FRFView::OnInitialUpdate()
{
    ToolView::OnInitialUpdate();
    ToolDialog* page = FRFPages::CreateMainMenu(this);
    if (!CreatePage(page)) {
        delete page;
        QueryDlg::MsgBox(L"Error creating first page", MB_OK);
    }
}

} // namespace FRFTool
