/*
 * Asks the view to create the next page, then hands the window and focus over, logging the failure
 * text and returning false when the next page is null or the view refuses it.
 */
#include "FRFPageHandOver.h"

#include "QXLibLog.h"
#include "ToolDialog.h"
#include "ToolView.h"

bool FRFHandOver(ToolDialog* current, ToolDialog* next, const char* failure)
{
    if (!next)
        return false;
    if (!ToolView::GetToolView()->CreatePage(next)) {
        QXLOG(2, "%s", failure);
        delete next;
        return false;
    }
    current->DestroyWindow();
    next->SetFocus();
    return true;
}
