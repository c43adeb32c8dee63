/*
 * Connects the document's single view to its pages and to the display hardware. CreatePage makes a
 * modeless page and records both its object and its window handle. GetCurrentPage and GetToolView
 * return a cached pointer only while the matching window still exists. Focus given to the view is
 * passed on to the current page. SwitchDisplay drives display power through a driver escape, and
 * RestoreBacklight rewrites the backlight levels in the registry and then signals a named event.
 */
#include "ToolView.h"

#include <cstdint>

#include "AfxGdi.h"
#include "CWinApp.h"
#include "CeKernel.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibPlat.h"
#include "QXLibRegistry.h"
#include "QueryDlg.h"
#include "ToolDialog.h"

namespace {

// The one view found so far, with its window so a view that is gone is never answered.
ToolView* g_pCachedView = nullptr;
HWND g_hCachedView = nullptr;

constexpr int k_nRegistryRoot = QXLib::Registry::eCurrentUser;
constexpr std::uint32_t k_nPowerOn = 1;
constexpr std::uint32_t k_nPowerOff = 4;


} // namespace

ToolView::~ToolView()
{
    // Clears the file-level cache only when it points at this view, so a later GetToolView
    // searches again.
    if (g_pCachedView == this) {
        g_pCachedView = nullptr;
        g_hCachedView = nullptr;
    }
}

bool ToolView::CreatePage(ToolDialog* page)
{
    // The fallback view has no window to host a page.
    if (!page || !::IsWindow(m_hWnd) || !page->CreateModeless()) {
        // GetLastError is logged for every cause, including a null page or a missing view window,
        // where it may not describe this failure.
        QXLOG(0, "Error %#x creating page %#x as modeless\r\n", static_cast<unsigned>(::GetLastError()), QXLib::LogHex(page));
        return false;
    }
    QXLOG(0, "New page (%#x) created as modeless\r\n", QXLib::LogHex(page));
    page->ShowWindow(SW_SHOWNORMAL);
    m_pCurrentPage = page;
    m_hCurrentPage = page->m_hWnd;
    return true;
}

ToolDialog* ToolView::GetCurrentPage() const
{
    // A page whose window was destroyed gives null even though m_pCurrentPage still holds its
    // address.
    return m_hCurrentPage && ::IsWindow(m_hCurrentPage) ? m_pCurrentPage : nullptr;
}

ToolView* ToolView::GetToolView()
{
    if (g_pCachedView && ::IsWindow(g_hCachedView))
        return g_pCachedView;
    g_pCachedView = nullptr;
    g_hCachedView = nullptr;

    // One view for the program's lifetime, returned whenever the chain from main window to frame
    // to active view breaks.
    static ToolView fallback;
    CWnd* main = AfxGetMainWnd();
    if (!main) {
        QXLOG(2, "AfxGetMainWnd returned NULL");
        return &fallback;
    }
    auto* frame = dynamic_cast<CFrameWnd*>(main);
    if (!frame) {
        QXLOG(2, "Could not cast to CFrameWnd*");
        return &fallback;
    }
    auto* view = dynamic_cast<ToolView*>(frame->GetActiveView());
    if (!view || !::IsWindow(view->m_hWnd)) {
        QXLOG(2, "Could not cast to ToolView*");
        return &fallback;
    }
    // Cached only after the view's window is known to exist; the handle is what the next call
    // checks.
    g_pCachedView = view;
    g_hCachedView = view->m_hWnd;
    return view;
}

LRESULT ToolView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS) {
        // The base handling runs first. wParam of WM_SETFOCUS is the window losing focus, and it
        // is passed on as such.
        const LRESULT result = CView::WindowProc(message, wParam, lParam);
        OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return result;
    }
    return CView::WindowProc(message, wParam, lParam);
}

void ToolView::OnSetFocus(CWnd*)
{
    // Hands keyboard focus straight on to the current page, so key presses reach the page instead
    // of the view.
    if (ToolDialog* page = GetCurrentPage())
        page->SetFocus();
}

bool ToolView::SwitchDisplay(bool bOn)
{
    // On this hardware nothing is switched and success is reported.
    if (QXLib::Plat::Instance()->IsAlternativeHardware())
        return true;

    HDC screen = ::GetDC(nullptr);
    const std::uint32_t escape = SETPOWERMANAGEMENT;
    // QUERYESCSUPPORT asks the display driver whether it handles the SETPOWERMANAGEMENT escape
    // before that escape is sent.
    const bool supported = ::ExtEscape(screen, QUERYESCSUPPORT, sizeof(escape), reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
    if (supported) {
        const std::uint32_t power[3] = {12, 1, bOn ? k_nPowerOn : k_nPowerOff};
        ::ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), reinterpret_cast<const char*>(power), 0, nullptr);
    }
    ::ReleaseDC(nullptr, screen);
    // The screen DC is released before the message box is shown.
    if (!supported) {
        QueryDlg::MsgBox(L"Display off/on not supported\r\n", MB_OK);
        return false;
    }
    return true;
}

void ToolView::RestoreBacklight()
{
    QXLib::Registry key;
    int onLevel = 0;
    int dimLevel = 0;
    if (key.Open(k_nRegistryRoot, L"\\ControlPanel\\BackLight", QXLib::Registry::eReadWrite) &&
        key.GetValue(L"OnLevel", onLevel) && key.GetValue(L"DimLevel", dimLevel)) {
        // Makes OnLevel at least DimLevel, for example On 2 and Dim 5 become On 5 and Dim 2. Both
        // values are written back even when nothing was swapped.
        if (onLevel < dimLevel)
            std::swap(onLevel, dimLevel);
        key.SetValue(L"OnLevel", onLevel);
        key.SetValue(L"DimLevel", dimLevel);
    }
    // Setting this named event asks its owner to read the levels again; when it cannot be opened,
    // only a verify log entry is made.
    HANDLE changed = ::OpenEvent(EVENT_ALL_ACCESS, FALSE, L"BackLightChangeEvent");
    if (changed) {
        ::SetEvent(changed);
        ::CloseHandle(changed);
    } else {
        QXLOG_VERIFY();
    }
}
