#include "PageSwitch.h"

#include "QXLibLog.h"

namespace PageProg {

bool SwitchPage(QXDialog* current, QXDialog* next)
{
    if (!next->CreateModeless()) {
        QXLOG(2, "Page %u could not be created", next->GetnID());
        delete next; // no window, so nothing else will free it
        return false;
    }
    current->DestroyWindow();
    next->SetFocus();
    return true;
}

} // namespace PageProg
