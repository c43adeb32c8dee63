#pragma once
// DisplayPortWnd: the child window that shows one SendraDisplayPort. The port belongs to the
// caller and must outlive its use here; destroying the window leaves the object reusable.

#include "CWnd.h"

class SendraDisplayPort;

class DisplayPortWnd : public CWnd {
public:
    // name, style (0x10000000 visible), rectangle in the parent's client coordinates, id.
    BOOL Create(const wchar_t* name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetDisplayPort(SendraDisplayPort* port) { m_pPort = port; }
    SendraDisplayPort* GetDisplayPort() const { return m_pPort; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Text height of the graphs: 11 px on the small screen, 14 px on the large one.
    static int TextHeightForScreen();

private:
    using CWnd::Create;
    SendraDisplayPort* m_pPort = nullptr;
};
