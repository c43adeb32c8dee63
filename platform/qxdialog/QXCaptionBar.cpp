#include "QXCaptionBar.h"

#include "QXDialog.h"

namespace {
constexpr const wchar_t* kClassName = L"QXCaptionBar";

void RegisterOnce()
{
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = kClassName;
        return ::RegisterClass(&wc) != 0;
    }();
    (void)registered;
}
} // namespace

BOOL QXCaptionBar::CreateBar()
{
    RegisterOnce();
    int width = 0, height = 0;
    QXDialog::GetScreenDimensions(width, height);
    const RECT rect{0, 0, width, QXDialog::GetCaptionBarHeight()};
    CWnd* owner = m_pOwner;
    if (!CreateEx(0, kClassName, L"", WS_POPUP | WS_VISIBLE, rect, owner, 0))
        return FALSE;
    SetTimer(k_nTickTimer, k_nTickMs);
    return TRUE;
}

LRESULT QXCaptionBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        if (hdc) {
            CDC dc;
            dc.Attach(hdc);
            RECT client;
            GetClientRect(&client);
            m_pOwner->PaintCaptionBar(&dc, client);
            dc.Detach();
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == k_nTickTimer) {
            m_pOwner->TickCaptionItems();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
