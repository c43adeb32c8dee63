/*
 * Moves from one tool page to the next through the view's CreatePage. It returns false when next
 * is null or its window could not be made.
 */
#include "KlvPageHandOver.h"

#include "QXLibLog.h"
#include "ToolDialog.h"
#include "ToolView.h"

bool KlvHandOver(ToolDialog* current, ToolDialog* next)
{
    if (!next)
        return false;
    if (!ToolView::GetToolView()->CreatePage(next)) {
        QXLOG(2, "VERIFY (0x%08X)", static_cast<unsigned>(::GetLastError()));
        delete next;
        return false;
    }
    current->DestroyWindow();
    next->SetFocus();
    return true;
}
