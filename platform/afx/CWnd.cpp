// The window object: attachment through the window procedure, dispatch with reflection and
// deferred clean-up, wrappers.

#include "CWnd.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "CWndCreation.h"
#include "CeDataExchange.h"
#include "CeWindowExtension.h"
#include "QXLibLog.h"

namespace {

// Counts a handler of the object on the stack; the last one out runs a pending PostNcDestroy.
class HandlerScope {
public:
    // The counter is the object's m_nActiveHandlers. Suppose a WM_COMMAND handler calls
    // DestroyWindow: the nested WM_NCDESTROY dispatch raises the count to 2 and drops it back to 1
    // afterwards, so PostNcDestroy waits until the outer handler's scope takes it to 0.
    explicit HandlerScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~HandlerScope() { --m_counter; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    // The counted object must outlive the scope; every caller closes the scope before calling
    // RunPendingNcDestroy, which may delete the object.
    int& m_counter;
};

// Gives the object's dynamic type for DumpText. __cxa_demangle returns a malloc buffer, which
// std::free releases; when status is not 0 the mangled name is returned instead.
std::string TypeName(const CWnd& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// What the class library keeps with a window: its object, which hears the window's messages
// through ObjectWindowProc, or the handle wrapper of a window without one.
struct WindowObject : Ce::WindowExtension {
    // Set by Attach and cleared by Detach or at WM_NCDESTROY; null means messages go to super.
    CWnd* wnd = nullptr;        // the attached object
    // Saved by Attach only when it replaces a procedure other than ObjectWindowProc, so it never
    // points back at ObjectWindowProc.
    WNDPROC super = nullptr;    // the window procedure the object's default hands on to
    // Created lazily by FromHandle, one per window, and destroyed together with this extension.
    std::unique_ptr<CWnd> temp; // handle wrapper handed out by CWnd::FromHandle

    // Clearing the wrapper's handle first makes its CWnd destructor skip the branch that detaches
    // and destroys a window.
    ~WindowObject() override
    {
        if (temp)
            temp->m_hWnd = nullptr;
    }
    std::string DumpText() const override { return wnd ? " object=" + TypeName(*wnd) : std::string(); }
};

// Only the address of this constant is used, as the key of this extension slot.
const char k_windowObjectKey = 0;

// Guards attaching and detaching; taken before the window layer's own lock, never inside it.
std::recursive_mutex& ObjectsMutex()
{
    // A function-local static is built on first use. Because it is recursive, a thread already
    // holding it can take it again.
    static std::recursive_mutex mutex;
    return mutex;
}

// Null when no WindowObject is stored for the handle under this key.
std::shared_ptr<WindowObject> ObjectOf(HWND hwnd) { return Ce::GetWindowExtensionAs<WindowObject>(hwnd, &k_windowObjectKey); }

// Creates and stores the extension on first need and returns null when storing fails. Callers hold
// ObjectsMutex, so two threads never create two extensions for one window.
std::shared_ptr<WindowObject> MakeObjectOf(HWND hwnd)
{
    auto object = ObjectOf(hwnd);
    if (!object) {
        object = std::make_shared<WindowObject>();
        if (!Ce::SetWindowExtension(hwnd, &k_windowObjectKey, object))
            return nullptr;
    }
    return object;
}

// Per-thread hand-off from CreateEx to the creation hook, so windows created at the same time on
// different threads never pick up each other's object.
thread_local CWnd* t_pCreatingWnd = nullptr;

// The slot is cleared before Attach, so only the first window created after CWndCreation is armed
// gets the object. A window created later from that object's handlers finds the slot empty.
void AttachCreatingObject(HWND hwnd)
{
    CWnd* wnd = t_pCreatingWnd;
    t_pCreatingWnd = nullptr;
    if (wnd)
        wnd->Attach(hwnd);
}

LRESULT ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

// A friend of CWnd that gives the file's helpers and the anonymous window procedure access to the
// private handler count and pending flag.
struct CWndAccess {
    static int& Handlers(CWnd* w) { return w->m_nActiveHandlers; }
    static bool& Pending(CWnd* w) { return w->m_bPendingNcDestroy; }
};

// Runs only when no handler of the object is on the stack and WM_NCDESTROY has been seen. The flag
// is cleared before the call, so PostNcDestroy runs once per destruction even if it re-enters. The
// caller must not touch wnd afterwards.
static void RunPendingNcDestroy(CWnd* wnd)
{
    if (CWndAccess::Handlers(wnd) == 0 && CWndAccess::Pending(wnd)) {
        CWndAccess::Pending(wnd) = false;
        wnd->PostNcDestroy(); // may delete the object
    }
}

// WindowProc runs inside a counted scope. At WM_NCDESTROY the object's own handler runs first,
// while m_hWnd is still valid. Then the window's link to the object and the object's handle are
// cleared, and PostNcDestroy is marked pending.
LRESULT DispatchToObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    {
        HandlerScope scope(wnd->m_nActiveHandlers);
        result = wnd->WindowProc(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            {
                std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
                // The link is cleared only if it still names this object, so an object that was
                // attached to the window in the meantime keeps its link.
                if (auto object = ObjectOf(hwnd); object && object->wnd == wnd)
                    object->wnd = nullptr;
            }
            wnd->m_hWnd = nullptr;
            wnd->m_bPendingNcDestroy = true;
        }
    }
    // The scope has already been counted down here, so this call can run PostNcDestroy. After this
    // line wnd may be deleted, and only the saved result is used.
    RunPendingNcDestroy(wnd);
    return result;
}

// Counts PreTranslateMessage like a window-procedure handler, so a pre-translate that destroys the
// window keeps its object alive until it returns.
BOOL PreTranslateThroughObject(CWnd* wnd, MSG* msg)
{
    BOOL handled = FALSE;
    {
        HandlerScope scope(wnd->m_nActiveHandlers);
        handled = wnd->PreTranslateMessage(msg);
    }
    RunPendingNcDestroy(wnd);
    return handled;
}

namespace {

// The window procedure of a window with an object: a child's reflected notification goes to
// its OnChildNotify, every other message to the object; without one, to the procedure it
// replaced.
LRESULT ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is looked up for every message, because Detach or WM_NCDESTROY can remove it
    // between messages.
    auto object = ObjectOf(hwnd);
    CWnd* wnd = object ? object->wnd : nullptr;
    // lParam carries a Ce::ReflectedMessage. The answer travels back in its result and handled
    // fields, not in the return value, which is 0 either way. Without an object or a pointer,
    // handled is left as it was.
    if (message == Ce::WM_CE_REFLECT) {
        auto* reflected = reinterpret_cast<Ce::ReflectedMessage*>(lParam);
        if (!wnd || !reflected)
            return 0;
        BOOL handled = FALSE;
        {
            HandlerScope scope(CWndAccess::Handlers(wnd));
            handled = wnd->OnChildNotify(reflected->message, reflected->wParam, reflected->lParam, &reflected->result);
        }
        RunPendingNcDestroy(wnd);
        reflected->handled = handled;
        return 0;
    }
    // Without an object (never attached, detached, or past WM_NCDESTROY), the message goes to the
    // procedure that ObjectWindowProc replaced.
    if (wnd)
        return DispatchToObject(wnd, hwnd, message, wParam, lParam);
    return ::CallWindowProc(object ? object->super : nullptr, hwnd, message, wParam, lParam);
}

} // namespace

// The hook is installed on every creation and the slot is armed for this thread. The destructor
// clears the slot, so if CreateWindowEx fails before the hook runs, no stale object is left for
// the next window.
CWndCreation::CWndCreation(CWnd* wnd)
{
    Ce::SetWindowCreateHook(&AttachCreatingObject);
    t_pCreatingWnd = wnd;
}

CWndCreation::~CWndCreation() { t_pCreatingWnd = nullptr; }

CWnd::CWnd() = default;

// Z-order sentinels built through the private HWND constructor; their handles are the HWND_*
// position values.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd()
{
    // Returns early for the four sentinels, so their destruction never looks at the window layer.
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    // Only the object actually attached to the window does this; handle wrappers and detached
    // objects return without action.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: the window may not call into it any more.
        HWND hwnd = Detach();
        QXLOG(0, "CWnd %p destroyed while its window %p existed; destroying the window", static_cast<void*>(this),
              static_cast<void*>(hwnd));
        ::DestroyWindow(hwnd);
    }
}

// An attached object is returned in preference. Otherwise one wrapper per window is created, and
// later calls return the same pointer. The wrapper is never attached, so the window's messages
// never reach it. Returns null for a handle that is not a window or when the extension cannot be
// stored.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    if (!::IsWindow(hwnd))
        return nullptr;
    auto object = MakeObjectOf(hwnd);
    if (!object)
        return nullptr;
    if (object->wnd)
        return object->wnd;
    if (!object->temp) {
        object->temp = std::make_unique<CWnd>();
        object->temp->m_hWnd = hwnd;
    }
    return object->temp.get();
}

// Never creates anything: a window that has only a wrapper gives null.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto object = ObjectOf(hwnd);
    return object ? object->wnd : nullptr;
}

// Refuses when the handle is not a window, when the window has another object, or when this object
// holds another handle; attaching the same pair again succeeds. The procedure is swapped only when
// it is not already ObjectWindowProc. Otherwise super would become ObjectWindowProc, and
// DefWindowProc would send each message back to the object forever.
BOOL CWnd::Attach(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto object = ::IsWindow(hwnd) ? MakeObjectOf(hwnd) : nullptr;
    if (!object) {
        QXLOG(2, "CWnd::Attach: %p is no window", static_cast<void*>(hwnd));
        return FALSE;
    }
    if (object->wnd && object->wnd != this) {
        QXLOG(2, "CWnd::Attach: window %p already has an object", static_cast<void*>(hwnd));
        return FALSE;
    }
    if (m_hWnd && m_hWnd != hwnd) {
        QXLOG(2, "CWnd::Attach: object already attached to %p", static_cast<void*>(m_hWnd));
        return FALSE;
    }
    const auto proc = reinterpret_cast<WNDPROC>(::GetWindowLong(hwnd, GWL_WNDPROC));
    if (proc != &ObjectWindowProc) {
        object->super = proc;
        ::SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ObjectWindowProc));
    }
    object->wnd = this;
    m_hWnd = hwnd;
    return TRUE;
}

// Returns the previous handle, which may be null, and always clears m_hWnd. The window's link and
// procedure are reset only when the link still names this object.
HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        if (auto object = ObjectOf(hwnd); object && object->wnd == this) {
            object->wnd = nullptr;
            // Back to the procedure it replaced, unless another one was put on top since.
            if (reinterpret_cast<WNDPROC>(::GetWindowLong(hwnd, GWL_WNDPROC)) == &ObjectWindowProc)
                ::SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(object->super));
        }
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) { return Attach(hwnd); }

// The control is looked up through the parent's handle; a null parent or an unknown id logs and
// fails.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    if (!item) {
        QXLOG(2, "SubclassDlgItem: no control %u in window %p", id, static_cast<void*>(parent ? parent->m_hWnd : nullptr));
        return FALSE;
    }
    return SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// Always adds WS_CHILD and uses no extended style.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

// One window per object. For example, rect {10,20,110,70} gives x=10, y=20, cx=100 and cy=50, and
// the id travels in hMenu. PreCreateWindow may edit any field, and the edited values are the ones
// used.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    if (m_hWnd) {
        QXLOG(2, "CWnd::CreateEx: object already has window %p", static_cast<void*>(m_hWnd));
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className ? className : L"CeWnd";
    cs.dwExStyle = exStyle;
    if (!PreCreateWindow(cs)) {
        QXLOG(2, "CWnd::CreateEx: PreCreateWindow refused the window");
        return FALSE;
    }
    // The object is attached by the creation hook during CreateWindowEx, not from the returned
    // handle. The scope covers only that call.
    CWndCreation creation(this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

// Returns 0 for a dead window. With an attached object it calls super directly, because the
// current procedure is ObjectWindowProc, which would hand the message straight back to WindowProc.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = m_hWnd;
    if (!::IsWindow(hwnd))
        return 0;
    // The procedure under the object's own (a wrapper's default skips the window's object too).
    auto object = ObjectOf(hwnd);
    const auto proc = object && object->wnd ? object->super : reinterpret_cast<WNDPROC>(::GetWindowLong(hwnd, GWL_WNDPROC));
    return ::CallWindowProc(proc, hwnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

void CWnd::PostNcDestroy() {}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

// Returns FALSE if any DDX routine called Fail during this exchange; the direction comes from
// saveAndValidate.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFail ? FALSE : TRUE;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect)
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    HWND after = insertAfter ? insertAfter->m_hWnd : nullptr;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::BringWindowToTop() { ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
void CWnd::GetClientRect(LPRECT rect) const
{
    // When the query fails and rect is non-null, the rectangle is zeroed so callers never read
    // stale values.
    if (!::GetClientRect(m_hWnd, rect) && rect)
        ::SetRectEmpty(rect);
}
void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!::GetWindowRect(m_hWnd, rect) && rect)
        ::SetRectEmpty(rect);
}
void CWnd::ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
// Treats the RECT as two POINTs, (left, top) and (right, bottom), and maps both corners.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2); }
void CWnd::ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// Centers on a visible alternate owner or parent, otherwise on the screen. For example, a 200x100
// window on an 800x600 screen lands at (300, 250). A child converts that screen point into its
// parent's client coordinates. Size and z-order are kept.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!m_hWnd)
        return;
    RECT mine;
    ::GetWindowRect(m_hWnd, &mine);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (around && ::IsWindowVisible(around))
        ::GetWindowRect(around, &area);
    int w = mine.right - mine.left;
    int h = mine.bottom - mine.top;
    POINT pos{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &pos);
    ::SetWindowPos(m_hWnd, nullptr, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

// Returns FALSE when the handle is not a window or when the style would not change, for example
// when removing a bit that is already clear. Nonzero flags are passed to SetWindowPos with move,
// size and z-order suppressed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    DWORD style = GetStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

// Same rules as ModifyStyle, applied to the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int max) const { return ::GetWindowText(m_hWnd, buffer, max); }
void CWnd::GetWindowText(CString& text) const
{
    // The buffer holds length + 1 characters, all zeroed, so the copy is terminated even if the
    // window returns fewer characters.
    int n = ::GetWindowTextLength(m_hWnd);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(n) + 1, L'\0');
    ::GetWindowText(m_hWnd, buffer.data(), n + 1);
    text = CString(buffer.data());
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    if (m_hWnd)
        ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}
CFont* CWnd::GetFont() const
{
    // Null without a window or when the window reports no font; otherwise the HFONT is wrapped by
    // CFont::FromHandle.
    auto font = m_hWnd ? reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    return font ? CFont::FromHandle(font) : nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
// With no such control, text is emptied and 0 is returned; otherwise the length of the copied text
// is returned.
UINT CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* item = GetDlgItem(id);
    if (!item) {
        text = CString();
        return 0;
    }
    item->GetWindowText(text);
    return static_cast<UINT>(text.GetLength());
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
// Climbs while WS_CHILD is set and stops at the first non-child or where GetParent gives null. A
// null m_hWnd yields null, because FromHandle rejects it.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    while (top && (static_cast<DWORD>(::GetWindowLong(top, GWL_STYLE)) & WS_CHILD)) {
        HWND parent = ::GetParent(top);
        if (!parent)
            break;
        top = parent;
    }
    return FromHandle(top);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
void CWnd::SetForegroundWindow() { ::SetForegroundWindow(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessage(m_hWnd, message, wParam, lParam); }
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, message, wParam, lParam); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
// Returns 0 without a window; KillTimer likewise returns FALSE.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return m_hWnd ? ::SetTimer(m_hWnd, id, elapseMs, proc) : 0; }
BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) { return ::MessageBox(m_hWnd, text, caption, type); }

// Null without a window or when ::GetDC fails. Release it through ReleaseDC on this same object,
// because that call uses this object's m_hWnd.
CDC* CWnd::GetDC()
{
    HDC hdc = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    return hdc ? CDC::FromHandle(hdc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (!dx || !dx->m_pDlgWnd || control.m_hWnd)
        return; // bound once, on the first exchange
    // A control that cannot be subclassed marks the whole exchange as failed, so UpdateData
    // returns FALSE.
    if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd))
        dx->Fail();
}

// When saving, the control's text is read into value through FromHandle, so a control without an
// object uses its wrapper; otherwise value is written into the control. A missing control logs and
// fails the exchange.
void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (!dx || !dx->m_pDlgWnd)
        return;
    HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!item) {
        QXLOG(2, "DDX_Text: no control %d", id);
        dx->Fail();
        return;
    }
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(item)->GetWindowText(value);
    else
        ::SetWindowText(item, value);
}
