// Screen metrics, system colours, the plain message box and rectangle helpers.

#include <algorithm>
#include <array>
#include <mutex>

#include "CeHost.h"
#include "CeWinApi.h"
#include "Framebuffer.h"
#include "QXLibLog.h"
#include "QXLibStr.h"

namespace {

// One mutex guards both the colour table and the message-box handler. The function-local static
// below builds the state on first use.
struct SystemState {
    std::mutex mutex;
    std::array<COLORREF, k_nSysColourCount> colours{};
    Ce::MessageBoxHandler messageBox;

    SystemState()
    {
        // Every index not set explicitly below keeps this light grey.
        colours.fill(0x00C0C0C0);
        colours[COLOR_BACKGROUND] = 0x00808000;
        colours[COLOR_ACTIVECAPTION] = 0x00800000;
        colours[COLOR_INACTIVECAPTION] = 0x00808080;
        colours[COLOR_WINDOW] = 0x00FFFFFF;
        colours[COLOR_WINDOWFRAME] = 0x00000000;
        colours[COLOR_WINDOWTEXT] = 0x00000000;
        colours[COLOR_CAPTIONTEXT] = 0x00FFFFFF;
        colours[COLOR_HIGHLIGHT] = 0x00800000;
        colours[COLOR_HIGHLIGHTTEXT] = 0x00FFFFFF;
        colours[COLOR_BTNFACE] = 0x00C0C0C0;
        colours[COLOR_BTNTEXT] = 0x00000000;
        colours[COLOR_INACTIVECAPTIONTEXT] = 0x00C0C0C0;
        colours[COLOR_STATIC] = 0x00C0C0C0;
        colours[COLOR_STATICTEXT] = 0x00000000;
    }
};

SystemState& System()
{
    static SystemState state;
    return state;
}

// Bit 30 marks a system colour index on the device; it names the same colour.
int ColourIndex(int index) { return index & ~SYS_COLOR_INDEX_FLAG; }

} // namespace

namespace Ce {

void SetScreenSize(int width, int height)
{
    QXGdi::Framebuffer::Instance().SetSize(width, height);
    InvalidateRect(nullptr, nullptr, TRUE);
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    SystemState& s = System();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Swapped in under the lock; MessageBox reads its own copy under the same lock.
    s.messageBox = std::move(handler);
}

} // namespace Ce

int GetSystemMetrics(int index)
{
    SystemState& s = System();
    std::lock_guard<std::mutex> lock(s.mutex);
    switch (index) {
    case SM_CXSCREEN:
        return QXGdi::Framebuffer::Instance().Width();
    case SM_CYSCREEN:
        return QXGdi::Framebuffer::Instance().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        // Scroll bar, caption and border sizes are fixed numbers. Only the screen size follows the
        // framebuffer.
        return 13;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    default:
        // An unknown index is logged and answered with 0.
        QXLOG(2, "GetSystemMetrics: unknown index %d", index);
        return 0;
    }
}

COLORREF GetSysColor(int index)
{
    // The flag is stripped before the range check, so an index with the flag names the same entry
    // as the plain index.
    int i = ColourIndex(index);
    if (i < 0 || i >= k_nSysColourCount) {
        QXLOG(2, "GetSysColor: unknown index %d", index);
        return 0;
    }
    SystemState& s = System();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.colours[static_cast<std::size_t>(i)];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours)
{
    // A count of zero with null arrays is accepted and changes nothing.
    if (count < 0 || (count > 0 && (!indexes || !colours))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every index is validated before any colour is written, so one bad index leaves the whole
    // table unchanged.
    for (int n = 0; n < count; ++n) {
        int i = ColourIndex(indexes[n]);
        if (i < 0 || i >= k_nSysColourCount) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    SystemState& s = System();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (int n = 0; n < count; ++n)
            s.colours[static_cast<std::size_t>(ColourIndex(indexes[n]))] = colours[n];
    }
    InvalidateRect(nullptr, nullptr, TRUE);
    return TRUE;
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    Ce::MessageBoxHandler handler;
    {
        SystemState& s = System();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The handler is copied and then called outside the lock, so it may itself call
        // GetSysColor or SetMessageBoxHandler without deadlocking on the non-recursive mutex.
        handler = s.messageBox;
    }
    std::wstring t = text ? text : L"";
    std::wstring c = caption ? caption : L"";
    if (handler)
        return handler(owner, t, c, type);
    QXLOG(2, "Message box '%S': %S", c.c_str(), t.c_str());
    // With no handler installed, the box is only logged and reads as accepted.
    return IDOK;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

// A null pointer counts as empty, as does a zero or negative width or height.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Positive amounts grow the rectangle on both sides and negative amounts shrink it; for example,
// -2 narrows it by four pixels in total.
BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    // Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Disjoint or touching rectangles give
    // an empty result, which zeroes out.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    // An empty input is ignored rather than stretching the union. If both are empty, b is copied
    // and FALSE is returned.
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

BOOL PtInRect(const RECT* rect, POINT pt)
{
    // The right and bottom edges are excluded, so the point (10,5) lies outside {0,0,10,10}.
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(RECT* out, const RECT* in)
{
    if (!out || !in)
        return FALSE;
    *out = *in;
    return TRUE;
}
