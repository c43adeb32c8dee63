/*
 * After the base view's first update, the main menu becomes the first page; when it cannot be
 * created, it is freed and an error is shown.
 */
#include "KalvenorView.h"

#include "CWinApp.h"
#include "KlvPages.h"
#include "ToolDialog.h"

namespace Kalvenor {

void KalvenorView::OnInitialUpdate()
{
    ToolView::OnInitialUpdate();
    ToolDialog* page = KlvPages::CreateMainMenu(this);
    if (!CreatePage(page)) {
        delete page; // it never had a window
        AfxMessageBox(L"Error creating first page", MB_OK);
    }
}

} // namespace Kalvenor
