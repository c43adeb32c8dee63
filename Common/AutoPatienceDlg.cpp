/*
 * Shows a busy window from a worker thread. The constructor fixes the show time as now plus the
 * delay and loads the text and the eight animation frames, plus the font when a page is current,
 * then starts the thread. ThreadFnc waits out the delay, then watches the global open-dialog
 * count, creating the window when the count is 0 and destroying it otherwise. While the window is
 * shown, the thread runs its messages and invalidates it every 250 ms so Paint draws the next
 * frame. Destruction stops the thread, which destroys the window on its way out, and hands
 * activation and focus back to the parent.
 */
#include "AutoPatienceDlg.h"

#include <algorithm>

#include "CWinApp.h"
#include "Gdi.h"
#include "QXDialog.h"
#include "QXLibClock.h"
#include "QXLibLog.h"
#include "ToolGlobals.h"
#include "ToolView.h"

namespace {

constexpr int k_nMargin = 8;
constexpr int k_nInnerFrame = 3;
constexpr int k_nInitialSize = 16;
constexpr COLORREF k_crWhite = RGB(255, 255, 255);

} // namespace

AutoPatienceDlg::AutoPatienceDlg(CWnd* parent, UINT textId, DWORD delayMs)
    : m_nShowTime(QXLib::Clock::GetTickCount64() + delayMs),
      m_strClassName(k_szClassName),
      m_pParent(parent),
      m_hParent(parent ? parent->m_hWnd : nullptr)
{
    // Text id 0 asks for the animation alone.
    if (textId != 0 && !m_strText.LoadStringW(textId))
        QXLOG(2, "Busy text %u missing", textId);
    // Frames use consecutive resource ids 521 .. 528; a missing one is logged and skipped when
    // painting.
    for (int i = 0; i < k_nFrames; ++i)
        if (!m_aFrames[i].LoadBitmap(k_nFirstFrameId + static_cast<UINT>(i)))
            QXLOG(2, "Busy frame %u missing", k_nFirstFrameId + static_cast<UINT>(i));
    // Without a current page m_font stays empty, and the text is measured and drawn with the
    // device context's default font.
    if (ToolView::GetToolView()->GetCurrentPage())
        QXDialog::CreateDataCollFont(m_font, k_nFontSize, 0, 0, 0);
    if (!StartThread(k_nPriorityNormal))
        QXLOG(2, "Error starting thread 0x%04X", static_cast<unsigned>(::GetLastError()));
}

AutoPatienceDlg::~AutoPatienceDlg() { StopAndRestoreFocus(); }

void AutoPatienceDlg::StopAndRestoreFocus()
{
    // Waits without limit, so the thread has destroyed its window before the parent is
    // reactivated.
    StopThread(0, QXLib::k_nInfinite);
    // The parent may have been destroyed meanwhile; only a live window gets the focus.
    if (m_hParent && ::IsWindow(m_hParent)) {
        ::SetActiveWindow(m_hParent);
        ::SetFocus(m_hParent);
    }
    m_pParent = nullptr;
    m_hParent = nullptr;
}

unsigned AutoPatienceDlg::ThreadFnc()
{
    // Checked in 100 ms steps, so an exit request ends the wait early.
    while (!IsExitRequested() && QXLib::Clock::GetTickCount64() < m_nShowTime)
        WaitForExitRequest(k_nWaitStepMs);
    while (!IsExitRequested()) {
        // The seen count starts at 1, so the first pass with no dialog open differs from it and
        // shows the window.
        const std::int32_t count = g_ilkDialogCount.Get();
        if (count != m_ilkSeenCount.Get()) {
            m_ilkSeenCount.Exchange(count);
            // Any open query or progress dialog keeps the indicator away, however many.
            if (count == 0)
                ShowBusyWindow();
            else
                HideBusyWindow();
        }
        // With a dialog open the window is gone, and the thread only polls the count.
        if (count != 0) {
            WaitForExitRequest(k_nWaitStepMs);
            continue;
        }
        MSG msg;
        // Only the busy window's messages are taken; with none waiting, the thread pauses one
        // frame time and invalidates, and the WM_PAINT that follows draws the next frame.
        if (m_hWnd && ::PeekMessage(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
            ::DispatchMessage(&msg);
        } else {
            WaitForExitRequest(k_nFrameMs);
            if (m_hWnd)
                ::InvalidateRect(m_hWnd, nullptr, FALSE); // the next frame
        }
    }
    // The window is destroyed on thread exit, so it does not outlive the thread that owns it.
    HideBusyWindow();
    return 0;
}

void AutoPatienceDlg::ShowBusyWindow()
{
    // Already showing: nothing to do.
    if (m_hWnd)
        return;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &AutoPatienceDlg::BusyWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = m_strClassName;
    // Nested indicators share the class; the first one registered it.
    ::RegisterClass(&wc);
    m_hWnd = ::CreateWindowEx(0, m_strClassName, m_strText, WS_POPUP, 0, 0, k_nInitialSize, k_nInitialSize, nullptr,
                              nullptr, wc.hInstance, nullptr);
    // Without a window the class is unregistered again and m_bShown stays false.
    if (!m_hWnd) {
        QXLOG_VERIFY();
        ::UnregisterClass(m_strClassName, wc.hInstance);
        return;
    }
    ::SetWindowLong(m_hWnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The object pointer stored just before lets BusyWindowProc reach Paint; messages that came
    // earlier go to DefWindowProc.
    PlaceBusyWindow();
    // Not activated: the window belongs to this thread, and taking the activation would reach
    // into the user-interface thread's windows. Topmost keeps it in view all the same.
    m_bShown = true;
}

void AutoPatienceDlg::HideBusyWindow()
{
    if (!m_hWnd)
        return;
    ::DestroyWindow(m_hWnd);
    // Windows refuses the unregistration below while another window of the class exists, so a
    // nested indicator's window keeps its class.
    m_hWnd = nullptr;
    ::UnregisterClass(m_strClassName, AfxGetInstanceHandle());
    m_bShown = false;
}

void AutoPatienceDlg::PlaceBusyWindow()
{
    BITMAP frame{};
    if (m_aFrames[0].GetSafeHandle())
        m_aFrames[0].GetBitmap(&frame);
    SIZE text{0, 0};
    if (!m_strText.IsEmpty()) {
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ old = m_font.GetSafeHandle() ? ::SelectObject(dc, m_font.GetSafeHandle()) : nullptr;
        ::GetTextExtentPoint32(dc, m_strText, m_strText.GetLength(), &text);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    // Example: text 120 wide and 18 high with a 48 by 48 frame give width max(136, 64) = 136 and
    // height 64 + 18 + 8 = 90.
    m_nWidth = std::max(text.cx + 2 * k_nMargin, frame.bmWidth + 2 * k_nMargin);
    m_nHeight = frame.bmHeight + 2 * k_nMargin;
    if (!m_strText.IsEmpty())
        m_nHeight += text.cy + k_nMargin;
    // Centred on the screen.
    m_nLeft = (::GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
    m_nTop = (::GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_nLeft, m_nTop, m_nWidth, m_nHeight, SWP_SHOWWINDOW);
}

void AutoPatienceDlg::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FrameRect(dc, &client, black);
    RECT inner = client;
    ::InflateRect(&inner, -k_nInnerFrame, -k_nInnerFrame);
    ::FrameRect(dc, &inner, black);

    if (!m_strText.IsEmpty()) {
        HGDIOBJ oldFont = m_font.GetSafeHandle() ? ::SelectObject(dc, m_font.GetSafeHandle()) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        // Text goes at the top inside the margin; the frame goes at the bottom.
        RECT text{client.left + k_nMargin, client.top + k_nMargin, client.right - k_nMargin, client.bottom};
        ::DrawText(dc, m_strText, -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        if (oldFont)
            ::SelectObject(dc, oldFont);
    }

    CBitmap& frame = m_aFrames[m_nFrame];
    BITMAP info{};
    if (frame.GetSafeHandle() && frame.GetBitmap(&info)) {
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(source, frame.GetSafeHandle());
        const int x = (client.right - info.bmWidth) / 2;
        // White pixels of the frame are left transparent.
        const int y = client.bottom - k_nMargin - info.bmHeight;
        ::TransparentImage(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight, k_crWhite);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    // Each paint moves to the next of the eight frames, wrapping to 0.
    m_nFrame = (m_nFrame + 1) % k_nFrames;
    ::EndPaint(m_hWnd, &ps);
}

LRESULT AutoPatienceDlg::BusyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until ShowBusyWindow stores the object, so early messages fall through to
    // DefWindowProc.
    auto* self = reinterpret_cast<AutoPatienceDlg*>(::GetWindowLong(hwnd, GWL_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (self) {
            self->Paint();
            return 0;
        }
        break;
    case WM_CLOSE:
        ::DestroyWindow(hwnd);
        // The handle is cleared only when it is this object's window, so a later HideBusyWindow
        // does nothing.
        if (self && self->m_hWnd == hwnd) {
            self->m_hWnd = nullptr;
            self->m_bShown = false;
        }
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
