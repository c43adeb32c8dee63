#pragma once
// A tiny test program for the front end: one host window that shows one page at a time.

#include "CWinApp.h"

namespace PageProg {

class PageProgApp : public CWinApp {
public:
    PageProgApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    CWnd m_host;
};

} // namespace PageProg
