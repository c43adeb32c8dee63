/*
 * Swaps one page for the next. If the view cannot create the next page, it logs that page's id and
 * returns false, and the current page stays up.
 */
#include "PageHandOver.h"

#include "QXLibLog.h"
#include "ToolDialog.h"
#include "ToolView.h"

namespace ToolProg {

bool HandOver(ToolDialog* current, ToolDialog* next)
{
    if (!ToolView::GetToolView()->CreatePage(next)) {
        QXLOG(2, "ToolProg: page %u could not be created", next->GetnID());
        delete next;
        return false;
    }
    current->DestroyWindow();
    next->SetFocus();
    return true;
}

} // namespace ToolProg
