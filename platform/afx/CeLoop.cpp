#include "CeLoop.h"

#include "CWnd.h"

namespace Ce {

BOOL PreTranslateChain(MSG* msg)
{
    if (!msg || !msg->hwnd)
        return FALSE;
    for (HWND h = msg->hwnd; h && ::IsWindow(h);) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h))
            if (PreTranslateThroughObject(wnd, msg))
                return TRUE;
        // Children hand on to their parent; a top-level window ends the chain, so a page
        // never sees the keys of a dialog it owns.
        if (!(static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & WS_CHILD))
            break;
        h = ::GetParent(h);
    }
    return FALSE;
}

bool PumpOneMessage(int* quitCode)
{
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
        if (quitCode)
            *quitCode = static_cast<int>(msg.wParam);
        return false;
    }
    if (!PreTranslateChain(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return true;
}

} // namespace Ce
