#include "FRFView.h"

#include "DlgMain.h"
#include "QueryDlg.h"

namespace FRFTool {

void FRFView::OnInitialUpdate()
{
    ToolView::OnInitialUpdate();
    auto* page = new DlgMain(this);
    if (!CreatePage(page)) {
        delete page;
        QueryDlg::MsgBox(L"Error creating first page", MB_OK);
    }
}

} // namespace FRFTool
