#pragma once
// While one lives, the next window this thread creates is attached to the object before it
// hears WM_CREATE (CWnd::CreateEx, CDialog).

class CWnd;

class CWndCreation {
public:
    explicit CWndCreation(CWnd* wnd);
    ~CWndCreation();
    CWndCreation(const CWndCreation&) = delete;
    CWndCreation& operator=(const CWndCreation&) = delete;
};
