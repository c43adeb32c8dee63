// Invalid areas, paint and window device contexts.
//
// The framebuffer has no clipping regions, so a window painted later in painting order (a
// child, a sibling above, a dialog on top) is drawn over what was painted below it: each
// paint marks the overlapping parts of the windows above it invalid.

#include <algorithm>

#include "CeCore.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Builds the client rectangle at origin 0,0 with the window's size. A window at {10, 20, 110, 70}
// gives {0, 0, 100, 50}.
RECT ClientOf(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

// Each window later in paint order may be drawn over by this paint. The part of the painted screen
// area it shows is marked invalid, with erasing, in that window's own coordinates. Windows with no
// visible area, or outside the order, are skipped.
void InvalidateAbove(HWND hwnd, const RECT& screen)
{
    auto order = PaintOrder();
    auto it = std::find(order.begin(), order.end(), hwnd);
    if (it == order.end())
        return;
    for (++it; it != order.end(); ++it) {
        RECT visible;
        if (!VisibleScreenRect(*it, &visible))
            continue;
        RECT hit;
        if (!IntersectRect(&hit, &visible, &screen))
            continue;
        Window* w = Find(*it);
        RECT origin = ScreenRectOf(*w);
        // Converts screen to window-local coordinates. A hit of {50, 50, 60, 60} on a window whose
        // screen origin is 40, 30 becomes {10, 20, 20, 30}.
        OffsetRect(&hit, -origin.left, -origin.top);
        AddUpdate(*w, hit, true);
    }
}

// Takes the invalid area for painting and returns the screen area and clip of the window.
bool TakeUpdate(HWND hwnd, RECT* update, bool* erase, RECT* screenArea, RECT* clip)
{
    LockedWindow w(hwnd);
    if (!w)
        return false;
    *update = w->hasUpdate ? w->update : RECT{};
    *erase = w->hasUpdate && w->erase;
    // The area is cleared before the handler draws, so anything invalidated while painting
    // survives as a fresh area.
    w->hasUpdate = false;
    w->erase = false;
    *screenArea = ScreenRectOf(*w);
    RECT visible{};
    // A hidden window, or one with nothing invalid, still gets a device context. With an empty
    // clip it draws nothing, and nothing above it is invalidated.
    if (!VisibleScreenRect(hwnd, &visible) || IsRectEmpty(update)) {
        *clip = RECT{};
        return true;
    }
    RECT screenUpdate = *update;
    OffsetRect(&screenUpdate, screenArea->left, screenArea->top);
    // The clip is the invalid area in screen coordinates, cut down to the visible part of the
    // window.
    IntersectRect(clip, &visible, &screenUpdate);
    if (!IsRectEmpty(clip))
        InvalidateAbove(hwnd, *clip);
    return true;
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    State& st = GetState();
    Lock lock(st.mutex);
    if (!hwnd) {
        // A null window invalidates the whole client area of every window.
        for (auto& [id, w] : st.windows)
            AddUpdate(*w, ClientOf(*w), erase != FALSE);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    AddUpdate(*w, rect ? *rect : ClientOf(*w), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    LockedWindow w(hwnd);
    if (!w)
        return FALSE;
    if (!w->hasUpdate)
        return TRUE;
    // Invalid areas are single rectangles: validating a part that covers them clears them.
    RECT covered;
    // A null rectangle validates everything. Otherwise the union equals rect only when rect covers
    // the whole invalid area. With update {0,0,10,10}, rect {0,0,20,20} clears it, but rect
    // {5,5,20,20} gives the union {0,0,20,20} and leaves it.
    if (!rect || (UnionRect(&covered, rect, &w->update) && EqualRect(&covered, rect))) {
        w->hasUpdate = false;
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    LockedWindow w(hwnd);
    if (!w || !w->hasUpdate) {
        if (rect)
            SetRectEmpty(rect);
        return FALSE;
    }
    if (rect)
        *rect = w->update;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        // These checks run under the window lock. The block ends, releasing the lock, before
        // dispatch, because the paint handler may call back into this layer.
        if (!w->hasUpdate || !IsWindowVisible(hwnd))
            return TRUE;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_PAINT;
    DispatchMessage(&msg);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    RECT update, area, clip;
    bool erase = false;
    if (!TakeUpdate(hwnd, &update, &erase, &area, &clip))
        return nullptr;
    HDC hdc = QXGdi::CreateScreenDC(area, clip);
    if (!hdc) {
        QXLOG(2, "BeginPaint(%p): no device context", static_cast<void*>(hwnd));
        return nullptr;
    }
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    if (erase)
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps)
{
    if (!ps || !ps->hdc)
        return FALSE;
    return DeleteDC(ps->hdc);
}

HDC GetDC(HWND hwnd)
{
    // A null window gives a context for the whole screen.
    if (!hwnd)
        return QXGdi::CreateScreenDC();
    RECT area, clip;
    {
        LockedWindow w(hwnd);
        if (!w)
            return nullptr;
        area = ScreenRectOf(*w);
        // A hidden window's context keeps its area but has an empty clip, so it draws nothing.
        if (!VisibleScreenRect(hwnd, &clip))
            clip = RECT{};
    }
    return QXGdi::CreateScreenDC(area, clip);
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// Returns 1 when the context was deleted, and 0 for a null context or a failed delete.
int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }
