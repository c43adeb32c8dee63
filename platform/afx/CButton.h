#pragma once
// Push button: tells its parent BN_CLICKED through WM_COMMAND.

#include "CWnd.h"

class CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
    }
    void Click() { SendMessage(BM_CLICK); }
};
