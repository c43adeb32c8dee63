/*
 * Starts and stops the page program. Resources load first, then a full-screen popup host window of
 * a plainly registered class is created, and the counter page opens as its modeless child.
 * Shutdown destroys the host and the current page with it. WinMain brackets the whole app between
 * library start and stop, then logs leaks.
 */
#include "PageProgApp.h"

#include "CeWinMain.h"
#include "DlgCounterPage.h"
#include "PageProgResources.h"
#include "QXLibInit.h"
#include "QXLibLog.h"
#include "QXLibMem.h"
#include "QXLibStr.h"

namespace PageProg {

namespace {

const wchar_t* const kHostClass = L"PageProgHost";

} // namespace

PageProgApp::PageProgApp() : CWinApp(L"PageProg") {}

BOOL PageProgApp::InitInstance()
{
    if (!LoadPageProgResources()) {
        QXLOG(2, "PageProg: no resource data");
        return FALSE;
    }
    WNDCLASS wc;
    // Messages to the host get default window handling.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kHostClass;
    ::RegisterClass(&wc);
    int width = 0, height = 0;
    // The host covers the whole screen.
    QXDialog::GetScreenDimensions(width, height);
    // The host's title shows the command line the program was given, for the tests to see.
    QXLib::Str title(L"Page program");
    if (m_lpCmdLine && *m_lpCmdLine)
        title += QXLib::Str(L" [") + m_lpCmdLine + L"]";
    if (!m_host.CreateEx(0, kHostClass, title, WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0))
        return FALSE;
    m_pMainWnd = &m_host;
    auto* page = new DlgCounterPage(&m_host);
    // If the page has no window, nothing else will free it, so it is deleted here and startup
    // fails.
    if (!page->CreateModeless()) {
        delete page;
        return FALSE;
    }
    page->SetFocus();
    return TRUE;
}

int PageProgApp::ExitInstance()
{
    if (::IsWindow(m_host.m_hWnd))
        m_host.DestroyWindow(); // the page goes with it
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
}

} // namespace PageProg

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
{
    QXLib::LibUp();
    int result = 0;
    {
        // The app object is built before AfxWinMain runs and destroyed before LibDown, so its
        // destructor has run before the library stops and leaks are counted.
        PageProg::PageProgApp app;
        result = AfxWinMain(instance, previous, commandLine, showCommand);
    }
    QXLib::LibDown();
    QXLib::Mem::Instance()->LogMemoryLeaks();
    return result;
}
