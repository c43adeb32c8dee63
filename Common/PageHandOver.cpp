/*
 * On success the view holds next. On failure next is deleted, so the caller must not use it
 * afterwards.
 */
#include "PageHandOver.h"

#include "QXLibLog.h"
#include "ToolDialog.h"
#include "ToolView.h"

bool HandOverPage(ToolDialog* current, ToolDialog* next, const char* failure)
{
    if (!next)
        return false;
    if (!ToolView::GetToolView()->CreatePage(next)) {
        if (failure)
            QXLOG(2, "%s", failure);
        else
            QXLOG_VERIFY();
        delete next;
        return false;
    }
    current->DestroyWindow();
    next->SetFocus();
    return true;
}
