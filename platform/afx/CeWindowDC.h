#pragma once
// Device contexts of windows on top of the drawing layer's CDC: the paint of a window's
// invalid area, and a context of its client area.

#include "CWnd.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd); // null: the whole screen
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

using CWindowDC = CClientDC;
