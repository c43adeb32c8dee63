// Window life, tree, geometry, text and long values.

#include <algorithm>
#include <cstring>

#include "CeCore.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Compares the current thread with the thread recorded when the window was created.
bool IsOwnThread(const Window& w) { return w.thread == std::this_thread::get_id(); }

// The client area is the whole window moved to the origin, with no border or caption taken off.
// For example, rect 10,20,110,70 gives 0,0,100,50.
RECT ClientRectOf(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

// Returns the parent's children list, or the top-level list for a window without a parent or whose
// parent is no longer found. The reference points into shared state, so the caller must hold the
// state lock while using it.
std::vector<HWND>& SiblingsOf(State& st, Window& w)
{
    if (w.parent)
        if (Window* p = Find(w.parent))
            return p->children;
    return st.topLevel;
}

// Keeps topmost top-level windows above the others.
void InsertTopLevel(State& st, HWND hwnd, bool topmost)
{
    // The list runs bottom to top. A topmost window goes to the very top. Any other window goes
    // just below the first topmost entry; for example, [A, B, T1, T2] with C added becomes [A, B,
    // C, T1, T2].
    auto& list = st.topLevel;
    if (topmost) {
        list.push_back(hwnd);
        return;
    }
    auto it = std::find_if(list.begin(), list.end(), [](HWND h) {
        Window* w = Find(h);
        return w && (w->exStyle & WS_EX_TOPMOST);
    });
    list.insert(it, hwnd);
}

// A hidden window collects no update area. A visible one gets its whole client area, with erasing
// requested.
void InvalidateWhole(Window& w)
{
    if (w.style & WS_VISIBLE)
        AddUpdate(w, ClientRectOf(w), true);
}

// Sends WM_DESTROY to the window, destroys its children, then WM_NCDESTROY, and removes it.
void DestroyTree(HWND hwnd)
{
    // WM_DESTROY reaches the window while its children still exist. WM_NCDESTROY comes only after
    // every child has been torn down.
    State& st = GetState();
    CallWindow(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        LockedWindow w(hwnd);
        if (!w)
            return;
        children = w->children;
        // Drops the window's timers from its thread's queue, so no WM_TIMER arrives for a removed
        // handle.
        if (auto q = QueueFor(w->thread)) {
            auto& timers = q->timers;
            timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }), timers.end());
        }
    }
    // Works on a copy because each nested DestroyTree removes the child from this window's list.
    // Children go from the top of the z-order down. The destroying flag is tested and set under
    // the lock, so a child already on its way out is not torn down twice.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        {
            LockedWindow c(*it);
            if (!c || c->destroying)
                continue;
            c->destroying = true;
        }
        DestroyTree(*it);
    }
    CallWindow(hwnd, WM_NCDESTROY, 0, 0);
    // The Window is moved out of the map so that its destructor, which also releases the
    // extensions, runs after the lock is released.
    std::unique_ptr<Window> removed;
    {
        LockedWindow w(hwnd);
        if (!w)
            return;
        auto& siblings = SiblingsOf(st, *w);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        // Clears focus, activation and any modal stack entry, so no state keeps pointing at the
        // removed handle.
        if (st.focus == hwnd)
            st.focus = nullptr;
        if (st.active == hwnd)
            st.active = nullptr;
        st.modalStack.erase(std::remove(st.modalStack.begin(), st.modalStack.end(), hwnd), st.modalStack.end());
        auto node = st.windows.find(HandleValue(hwnd));
        removed = std::move(node->second);
        st.windows.erase(node);
    }
    // The extensions and the control data go with the window, outside the lock.
    removed.reset();
}

} // namespace


// The class lookup, checks, handle allocation and tree linking all happen under one lock. The
// create hook and WM_CREATE run after the lock is released, so their handlers can call back into
// this API.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, HINSTANCE instance, LPVOID param)
{
    RegisterBuiltinClasses();
    State& st = GetState();
    HWND hwnd = nullptr;
    Ce::WindowCreateHook createHook = nullptr;
    {
        Lock lock(st.mutex);
        // Class names are matched through Lower, so "BUTTON" and "button" find the same class. A
        // null class name is looked up as an empty string.
        auto cls = st.classes.find(Lower(className ? className : L""));
        if (cls == st.classes.end()) {
            QXLOG(2, "CreateWindow: unknown window class '%S'", className ? className : L"(null)");
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parentWnd = parent ? Find(parent) : nullptr;
        if (parent && !parentWnd) {
            QXLOG(2, "CreateWindow: parent %p is no window", static_cast<void*>(parent));
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A child style needs an existing parent. Without WS_CHILD, a parent argument only sets
        // the owner.
        if ((style & WS_CHILD) && !parentWnd) {
            QXLOG(2, "CreateWindow: child window '%S' without a parent", className);
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The first thread that creates any window is recorded as the UI thread.
        if (!st.hasUiThread) {
            st.uiThread = std::this_thread::get_id();
            st.hasUiThread = true;
        }
        auto w = std::make_unique<Window>();
        // Handles are taken from a counter that is only incremented here, so within the shown code
        // a handle value is not handed out twice.
        hwnd = reinterpret_cast<HWND>(st.nextHandle++);
        w->hwnd = hwnd;
        w->className = cls->second.name;
        w->proc = cls->second.proc;
        // A negative size becomes zero; for example, x=5 with width=-3 gives left=right=5. The
        // CREATESTRUCT still gets the raw values.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        w->style = style;
        w->exStyle = exStyle;
        w->text = title ? title : L"";
        w->thread = std::this_thread::get_id();
        if (style & WS_CHILD) {
            w->parent = parent;
            // For a child, the HMENU argument carries the control id.
            w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(idOrMenu));
            // Appending puts the new child at the top of its siblings and last in creation order,
            // which GetNextDlgTabItem uses as tab order.
            parentWnd->children.push_back(hwnd);
        } else {
            // The owner is the top-level ancestor of the given parent, not the parent itself when
            // that is a child.
            w->owner = parent ? TopLevelOf(parent) : nullptr;
            InsertTopLevel(st, hwnd, (exStyle & WS_EX_TOPMOST) != 0);
        }
        createHook = st.createHook;
        QueueFor(w->thread);
        Window* raw = w.get();
        st.windows[HandleValue(hwnd)] = std::move(w);
        // Only a window created with WS_VISIBLE gets an initial update area.
        InvalidateWhole(*raw);
    }
    // The hook runs before WM_CREATE, so anything it attaches is already there for the WM_CREATE
    // handler.
    if (createHook)
        createHook(hwnd);
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = idOrMenu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A WM_CREATE result of -1 destroys the window and returns null with
    // ERROR_WINDOW_CREATE_REFUSED.
    if (CallWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        QXLOG(2, "CreateWindow: WM_CREATE of '%S' refused the window", className);
        DestroyWindow(hwnd);
        SetLastError(ERROR_WINDOW_CREATE_REFUSED);
        return nullptr;
    }
    // The WM_CREATE handler may itself have destroyed the window, and in that case the caller gets
    // null.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU idOrMenu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, idOrMenu, instance, param);
}

// Must be called from the owning thread. The steps are: mark and hide the window, destroy the
// windows it owns, take focus away, tear down the tree, then repaint the uncovered screen area and
// pass activation to the owner.
BOOL DestroyWindow(HWND hwnd)
{
    State& st = GetState();
    std::vector<HWND> owned;
    RECT visible{};
    bool wasVisible = false;
    HWND owner = nullptr;
    bool wasActive = false;
    bool hadFocus = false;
    {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        if (!IsOwnThread(*w)) {
            QXLOG(2, "DestroyWindow(%p) from a thread that does not own the window", static_cast<void*>(hwnd));
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return FALSE;
        }
        // A repeated call while destruction is under way returns TRUE without doing anything more.
        if (w->destroying)
            return TRUE; // already on its way out (a handler of the destruction called again)
        w->destroying = true;
        // The visible screen area is captured before WS_VISIBLE is cleared, because it is needed
        // afterwards to repaint what lay underneath.
        wasVisible = VisibleScreenRect(hwnd, &visible);
        w->style &= ~WS_VISIBLE;
        owner = w->owner;
        wasActive = st.active && IsInSubtree(hwnd, st.active);
        hadFocus = st.focus && IsInSubtree(hwnd, st.focus);
        // Collects the top-level windows owned by this one. Each recursive DestroyWindow call then
        // handles the windows those own in turn.
        for (HWND top : st.topLevel)
            if (Window* t = Find(top); t && t->owner == hwnd && !t->destroying)
                owned.push_back(top);
    }
    for (HWND h : owned)
        DestroyWindow(h);
    // The focused window inside the subtree hears WM_KILLFOCUS before anything is destroyed, and
    // then focus is cleared.
    if (hadFocus) {
        HWND focus = GetFocus();
        if (focus)
            CallWindow(focus, WM_KILLFOCUS, 0, 0);
        Lock lock(st.mutex);
        st.focus = nullptr;
    }
    DestroyTree(hwnd);
    {
        Lock lock(st.mutex);
        if (wasVisible)
            InvalidateScreenArea(visible, nullptr);
        if (wasActive)
            st.active = (owner && Find(owner)) ? owner : nullptr;
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    // A null handle is answered without taking the lock.
    if (!hwnd)
        return FALSE;
    State& st = GetState();
    Lock lock(st.mutex);
    return Find(hwnd) != nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    State& st = GetState();
    switch (message) {
    // Begin/EndPaint take the invalid area, so a window whose procedure leaves WM_PAINT to the
    // default is not asked to paint that area again.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Fills the client area with the class background brush on the DC passed in wParam. It returns
    // 1 only when it filled; with no brush or no DC it returns 0.
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        {
            LockedWindow w(hwnd);
            if (!w)
                return 0;
            auto cls = st.classes.find(Lower(w->className));
            if (cls != st.classes.end())
                brush = cls->second.background;
        }
        if (!brush || !wParam)
            return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_SETTEXT: {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        // Null text is stored as an empty string, and the whole window is repainted.
        w->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        InvalidateWhole(*w);
        return TRUE;
    }
    case WM_GETTEXT: {
        LockedWindow w(hwnd);
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        int max = static_cast<int>(wParam);
        if (!w || !buffer || max <= 0)
            return 0;
        // Copies at most max-1 characters plus a terminator and returns the count without the
        // terminator. For example, "Hello" with max 4 gives "Hel" and returns 3.
        int n = std::min(max - 1, static_cast<int>(w->text.size()));
        std::wmemcpy(buffer, w->text.data(), static_cast<std::size_t>(n));
        buffer[n] = L'\0';
        return n;
    }
    case WM_GETTEXTLENGTH: {
        LockedWindow w(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_SETFONT: {
        LockedWindow w(hwnd);
        if (w) {
            w->font = reinterpret_cast<HFONT>(wParam);
            // Repaints only when the low word of lParam is nonzero.
            if (LOWORD(static_cast<DWORD_PTR>(lParam)))
                InvalidateWhole(*w);
        }
        return 0;
    }
    case WM_GETFONT: {
        LockedWindow w(hwnd);
        return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    // By default, closing a window destroys it.
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETCURSOR:
        return FALSE;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure falls back to DefWindowProc.
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

HWND GetParent(HWND hwnd)
{
    LockedWindow w(hwnd);
    if (!w)
        return nullptr;
    // A child reports its parent, and a top-level window reports its owner.
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    State& st = GetState();
    LockedWindow w(hwnd);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_CHILD:
        // The last entry of the children list, which is the top of the z-order.
        return w->children.empty() ? nullptr : w->children.back();
    case GW_OWNER:
        return w->owner;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        // Z-order lists run top to bottom: "next" is the window below.
        auto& sib = SiblingsOf(st, *w);
        auto it = std::find(sib.begin(), sib.end(), hwnd);
        if (it == sib.end())
            return nullptr;
        if (relation == GW_HWNDNEXT)
            return it == sib.begin() ? nullptr : *(it - 1);
        return (it + 1) == sib.end() ? nullptr : *(it + 1);
    }
    default:
        return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    State& st = GetState();
    Lock lock(st.mutex);
    // The answer is false when the two handles are the same or when the parent does not exist.
    return parent != hwnd && Find(parent) && IsInSubtree(parent, hwnd);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    bool wasVisible = false;
    // Any command other than SW_HIDE shows the window.
    bool show = command != SW_HIDE;
    {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        // The previous visibility is returned. When nothing changes, no WM_SHOWWINDOW is sent.
        if (wasVisible == show)
            return wasVisible;
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateWhole(*w);
        } else {
            RECT visible;
            // The on-screen area is measured before the bit is cleared, so what the window covered
            // can be repainted.
            bool onScreen = VisibleScreenRect(hwnd, &visible);
            w->style &= ~WS_VISIBLE;
            if (onScreen)
                InvalidateScreenArea(visible, hwnd);
        }
    }
    CallWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    LockedWindow w(hwnd);
    if (!w)
        return FALSE;
    // Climbs through the parent chain only, so an owner's visibility does not count. The walk ends
    // where Find finds no parent window.
    for (Window* p = w.get(); p; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled = false;
    {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Returns the previous disabled state. When nothing changes, no WM_ENABLE is sent.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        InvalidateWhole(*w);
    }
    // Disabling the focused window drops focus before WM_ENABLE is sent.
    if (!enable && GetFocus() == hwnd)
        SetFocus(nullptr);
    CallWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    LockedWindow w(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    State& st = GetState();
    bool sized = false;
    RECT client{};
    {
        LockedWindow w(hwnd);
        if (!w)
            return FALSE;
        RECT oldVisible;
        // The old on-screen area is taken before the rect changes, so the area the window leaves
        // can be repainted.
        bool wasOnScreen = VisibleScreenRect(hwnd, &oldVisible);
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE))
            OffsetRect(&r, x - r.left, y - r.top);
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(cx, 0);
            r.bottom = r.top + std::max(cy, 0);
        }
        // A pure move changes no size, so it sends no WM_SIZE. For example, 0,0,100,50 moved with
        // SWP_NOSIZE to 10,10 becomes 10,10,110,60, which counts as moved but not sized.
        sized = (r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
        bool moved = !EqualRect(&r, &w->rect);
        w->rect = r;
        if (!(flags & SWP_NOZORDER)) {
            auto& sib = SiblingsOf(st, *w);
            sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
            if (insertAfter == HWND_TOPMOST && !w->parent) {
                w->exStyle |= WS_EX_TOPMOST;
                sib.push_back(hwnd);
            } else if (insertAfter == HWND_NOTOPMOST && !w->parent) {
                w->exStyle &= ~WS_EX_TOPMOST;
                InsertTopLevel(st, hwnd, false);
            } else if (insertAfter == HWND_BOTTOM) {
                // Appended, then turned to the front: the bottom of the z-order.
                sib.push_back(hwnd);
                // Rotating moves the appended last element to the front; for example, [A, B, C, X]
                // becomes [X, A, B, C].
                std::rotate(sib.begin(), sib.end() - 1, sib.end());
            } else if (insertAfter == HWND_TOP) {
                if (w->parent)
                    sib.push_back(hwnd);
                else
                    InsertTopLevel(st, hwnd, (w->exStyle & WS_EX_TOPMOST) != 0);
            } else {
                // Below the given window (z-order lists run top to bottom on the device).
                auto it = std::find(sib.begin(), sib.end(), insertAfter);
                // The window is placed just before insertAfter; for example, [A, B, C] with
                // insertAfter B becomes [A, X, B, C]. If insertAfter is not found, the window is
                // appended.
                sib.insert(it == sib.end() ? sib.end() : it, hwnd);
            }
            // Any z-order change counts as moved, so the window is repainted.
            moved = true;
        }
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        // SWP_NOREDRAW suppresses both repaints: the area left behind and the window itself.
        if (moved || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
            if (wasOnScreen && !(flags & SWP_NOREDRAW))
                InvalidateScreenArea(oldVisible, hwnd);
            if (!(flags & SWP_NOREDRAW))
                InvalidateWhole(*w);
        }
        client = ClientRectOf(*w);
    }
    if (sized)
        CallWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // Never changes the z-order. A repaint value of FALSE becomes SWP_NOREDRAW.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

// One of a window's rectangles, read under the state lock.
BOOL ReadRect(HWND hwnd, RECT* rect, RECT (*rectOf)(const Window&))
{
    LockedWindow w(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = rectOf(*w);
    return TRUE;
}

// Moves a point by the window's screen origin, forwards (+1) or back (-1).
BOOL MoveByOrigin(HWND hwnd, POINT* pt, int direction)
{
    // The client origin is the window rect's top-left because the client area is the whole window.
    // For example, with the window at 100,50, client point 5,5 maps to 105,55.
    RECT r;
    if (!pt || !GetWindowRect(hwnd, &r))
        return FALSE;
    pt->x += direction * r.left;
    pt->y += direction * r.top;
    return TRUE;
}

} // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) { return ReadRect(hwnd, rect, ScreenRectOf); }

BOOL GetClientRect(HWND hwnd, RECT* rect) { return ReadRect(hwnd, rect, ClientRectOf); }

BOOL ClientToScreen(HWND hwnd, POINT* pt) { return MoveByOrigin(hwnd, pt, 1); }

BOOL ScreenToClient(HWND hwnd, POINT* pt) { return MoveByOrigin(hwnd, pt, -1); }

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // A null from or to stands for the screen. The offset is worked out once and added to every
    // point. For example, from at 100,50 and to at 30,20 gives an offset of 70,30.
    POINT origin{0, 0};
    if (from && !ClientToScreen(from, &origin))
        return 0;
    if (to && !ScreenToClient(to, &origin))
        return 0;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += origin.x;
        points[i].y += origin.y;
    }
    // The return value packs dx in the low word and dy in the high word. Clearing the last error
    // lets a zero offset be told apart from a failure, which also returns 0.
    SetLastError(0);
    return static_cast<int>(MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int max)
{
    // A negative max is passed as 0, which the default WM_GETTEXT answers with 0 and no copy.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(max, 0)), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCWSTR text)
{
    // A null text is sent as an empty string.
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) != 0;
}

LONG_PTR GetWindowLong(HWND hwnd, int index)
{
    LockedWindow w(hwnd);
    if (!w)
        return 0;
    // Both an unknown index and a missing window give 0, so a 0 result alone does not tell them
    // apart.
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    default:
        QXLOG(2, "GetWindowLong: unknown index %d", index);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Returns the previous value. A new GWL_WNDPROC takes effect for later messages, and the old
// procedure returned here can be passed on through CallWindowProc.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value)
{
    LockedWindow w(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(w->style);
        w->style = static_cast<DWORD>(value);
        // Only a style change triggers a repaint, and only if the new style includes WS_VISIBLE.
        InvalidateWhole(*w);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        old = w->id;
        w->id = static_cast<int>(value);
        break;
    case GWL_USERDATA:
        old = w->userData;
        w->userData = value;
        break;
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        QXLOG(2, "SetWindowLong: unknown index %d", index);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int max)
{
    LockedWindow w(hwnd);
    if (!w || !buffer || max <= 0)
        return 0;
    // Cuts the class name to max-1 characters plus a terminator, the same way the default
    // WM_GETTEXT does.
    int n = std::min(max - 1, static_cast<int>(w->className.size()));
    std::wmemcpy(buffer, w->className.data(), static_cast<std::size_t>(n));
    buffer[n] = L'\0';
    return n;
}

HWND GetDlgItem(HWND dialog, int id)
{
    LockedWindow w(dialog);
    if (!w)
        return nullptr;
    // Searches direct children only. With duplicate ids, the earliest created child wins.
    for (HWND child : w->children)
        if (Window* c = Find(child); c && c->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    LockedWindow w(hwnd);
    // A top-level window reports 0 even if GWL_ID has set its id.
    return (w && w->parent) ? w->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int max)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // When the item is missing, the buffer is still emptied.
        if (buffer && max > 0)
            buffer[0] = L'\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, max));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    LockedWindow d(dialog);
    if (!d)
        return nullptr;
    // Tab order is creation order; a control takes part when it is a visible, enabled tab stop.
    std::vector<HWND> stops;
    for (HWND child : d->children)
        if (Window* c = Find(child); c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            stops.push_back(child);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    // A control that is not a tab stop leads to the first stop, or to the last when going
    // backwards.
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    std::ptrdiff_t i = it - stops.begin();
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(stops.size());
    // Wraps around. For stops [A, B, C], going forward from C gives (2+1)%3=0, which is A, and
    // going back from A gives (0+2)%3=2, which is C.
    return stops[static_cast<std::size_t>((i + (previous ? n - 1 : 1)) % n)];
}
