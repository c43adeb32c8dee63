/*
 * Helpers for the library's own windows: a window class registered once per name, plus the drawing
 * and resizing of a box's title strip, whose height is the caption-bar height.
 */
#include "QXWindowPainting.h"

#include "QXDialog.h"

#include <mutex>
#include <set>
#include <string>

void QXRegisterPlainWindowClass(const wchar_t* className)
{
    static std::mutex mutex;
    // Names are recorded under the mutex, so each name is registered at most once per process; a
    // failed registration is not recorded, so a later call tries again.
    static std::set<std::wstring> registered;
    std::lock_guard<std::mutex> lock(mutex);
    if (!className || registered.count(className))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = className;
    if (::RegisterClass(&wc))
        registered.insert(className);
}

int QXBoxTitleHeight() { return QXDialog::GetCaptionBarHeight(); }

void QXPaintBoxFrame(CDC& dc, const RECT& client, const wchar_t* title, CFont* font, COLORREF textColour,
                     COLORREF stripColour)
{
    const RECT strip{client.left, client.top, client.right, client.top + QXBoxTitleHeight()};
    dc.FillSolidRect(&strip, stripColour);
    // The strip colour also frames the box twice, the second frame one pixel inside the first,
    // which gives a two-pixel border.
    CBrush frame(stripColour);
    dc.FrameRect(&client, &frame);
    const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    dc.FrameRect(&inner, &frame);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    RECT text{strip.left + 4, strip.top, strip.right - 4, strip.bottom};
    dc.DrawText(title ? title : L"", &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old)
        dc.SelectObject(old);
}

void QXMakeRoomForTitle(CWnd& box)
{
    const int title = QXBoxTitleHeight();
    RECT window{};
    box.GetWindowRect(&window);
    for (HWND child = ::GetWindow(box.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        ::GetWindowRect(child, &r);
        box.ScreenToClient(&r);
        ::MoveWindow(child, r.left, r.top + title, r.right - r.left, r.bottom - r.top, TRUE);
    }
    // The window rect was read before any child moved. Example: with a title of 24 and the top at
    // 100, the top moves to 76 and each child moves 24 down, so the children keep their places on
    // the screen.
    POINT corners[2] = {{window.left, window.top - title}, {window.right, window.bottom}};
    // A child box's screen corners are mapped into its parent's client coordinates for MoveWindow;
    // a box with no parent keeps screen coordinates.
    if (HWND parent = ::GetParent(box.m_hWnd))
        ::MapWindowPoints(nullptr, parent, corners, 2);
    box.MoveWindow(corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y, TRUE);
}
