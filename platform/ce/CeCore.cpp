// The window table, thread queues, window classes and registered messages.

#include "CeCore.h"

#include <algorithm>
#include <cwctype>

#include "CeHost.h"
#include "CeWinApi.h"
#include "QXLibClock.h"
#include "QXLibLog.h"

namespace Ce::Detail {

// Function-local static, so the single state is built on first use, from any translation unit.
State& GetState()
{
    static State state;
    return state;
}

// Does not lock; the callers shown hold the state mutex around it.
Window* Find(HWND hwnd)
{
    auto& windows = GetState().windows;
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

// The mutex stays held for the object's lifetime; an unknown handle sets
// ERROR_INVALID_WINDOW_HANDLE.
LockedWindow::LockedWindow(HWND hwnd) : m_lock(GetState().mutex), m_window(Find(hwnd))
{
    if (!m_window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
}

namespace {

// Finds the child a WM_NOTIFY, WM_DRAWITEM or WM_COMMAND comes from, so it can be offered the
// message first.
HWND NotifySource(UINT message, LPARAM lParam)
{
    if (message == WM_NOTIFY && lParam)
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    if (message == WM_DRAWITEM && lParam)
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    if (message == WM_COMMAND && lParam)
        return reinterpret_cast<HWND>(lParam);
    return nullptr;
}

} // namespace

LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A child other than the target gets WM_CE_REFLECT first; if it marks the message handled, its
    // result is returned and the parent never sees it.
    if (HWND child = NotifySource(message, lParam); child && child != hwnd && IsWindow(child)) {
        Ce::ReflectedMessage reflected;
        reflected.message = message;
        reflected.wParam = wParam;
        reflected.lParam = lParam;
        CallWindow(child, Ce::WM_CE_REFLECT, 0, reinterpret_cast<LPARAM>(&reflected));
        if (reflected.handled)
            return reflected.result;
    }
    // The procedure is read under the lock and called after the lock is released, so it can call
    // back into the window functions.
    WNDPROC proc = nullptr;
    {
        Lock lock(GetState().mutex);
        Window* w = Find(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
    }
    return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

// A thread's queue is made on first request and kept for later calls.
std::shared_ptr<Queue> QueueFor(std::thread::id thread)
{
    auto& queues = GetState().queues;
    auto it = queues.find(thread);
    if (it != queues.end())
        return it->second;
    auto queue = std::make_shared<Queue>();
    queue->thread = thread;
    queues[thread] = queue;
    return queue;
}

void Wake(Queue& queue)
{
    // The counter bump lets waiters detect that something changed, and Notify wakes clock waits to
    // recheck.
    queue.signal.fetch_add(1);
    QXLib::Clock::Notify();
}

// Walks up the parents; a parent missing from the table ends the walk at the last window found.
HWND TopLevelOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    while (w && w->parent) {
        Window* p = Find(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->hwnd : nullptr;
}

bool IsInSubtree(HWND root, HWND hwnd)
{
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->hwnd == root)
            return true;
    return false;
}

// Window rects are relative to their parent, so every ancestor's offset is added: a child at (5,5)
// in a parent at (100,20) lands at (105,25).
RECT ScreenRectOf(const Window& w)
{
    RECT r = w.rect;
    for (Window* p = Find(w.parent); p; p = Find(p->parent))
        OffsetRect(&r, p->rect.left, p->rect.top);
    return r;
}

// False when the window or any ancestor lacks WS_VISIBLE; otherwise the rect is clipped to each
// ancestor, and it is false when nothing remains.
bool VisibleScreenRect(HWND hwnd, RECT* out)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    RECT r = ScreenRectOf(*w);
    for (Window* p = w; p; p = Find(p->parent)) {
        if (!(p->style & WS_VISIBLE))
            return false;
        if (p != w) {
            RECT pr = ScreenRectOf(*p);
            IntersectRect(&r, &r, &pr);
        }
    }
    *out = r;
    return !IsRectEmpty(&r);
}

static void AppendSubtree(HWND hwnd, std::vector<HWND>& order)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    order.push_back(hwnd);
    for (HWND child : w->children)
        AppendSubtree(child, order);
}

// Parents come before their children and top-level windows in list order, so later entries draw on
// top.
std::vector<HWND> PaintOrder()
{
    std::vector<HWND> order;
    for (HWND top : GetState().topLevel)
        AppendSubtree(top, order);
    return order;
}

// The area is clipped to the window's own size: (−10,−10,20,20) on a 100×50 window becomes
// (0,0,20,20); an area that misses it entirely adds nothing.
void AddUpdate(Window& w, const RECT& client, bool erase)
{
    RECT full{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    RECT r;
    if (!IntersectRect(&r, &client, &full))
        return;
    if (w.hasUpdate)
        UnionRect(&w.update, &w.update, &r);
    else
        w.update = r;
    w.hasUpdate = true;
    // Erase stays set once any request asks for it, until the update is consumed.
    w.erase = w.erase || erase;
    ++w.updateSerial;
    // Wakes the owning thread's queue, if one exists, so it notices the pending paint.
    if (auto it = GetState().queues.find(w.thread); it != GetState().queues.end())
        Wake(*it->second);
}

// Every visible window under the screen area gets that part as an update in its own coordinates;
// the except window and its descendants are skipped.
void InvalidateScreenArea(const RECT& screen, HWND except)
{
    for (HWND h : PaintOrder()) {
        if (except && IsInSubtree(except, h))
            continue;
        RECT visible;
        if (!VisibleScreenRect(h, &visible))
            continue;
        RECT hit;
        if (!IntersectRect(&hit, &visible, &screen))
            continue;
        Window* w = Find(h);
        RECT origin = ScreenRectOf(*w);
        OffsetRect(&hit, -origin.left, -origin.top);
        AddUpdate(*w, hit, true);
    }
}

std::wstring GetText(HWND hwnd)
{
    LockedWindow w(hwnd);
    return w ? w->text : std::wstring();
}

void SetTextRaw(HWND hwnd, const std::wstring& text)
{
    Lock lock(GetState().mutex);
    if (Window* w = Find(hwnd)) {
        w->text = text;
        // A text change invalidates and erases the whole window.
        AddUpdate(*w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}, true);
    }
}

HFONT GetFont(HWND hwnd)
{
    LockedWindow w(hwnd);
    return w ? w->font : nullptr;
}

void SetControl(HWND hwnd, std::shared_ptr<ControlData> data)
{
    Lock lock(GetState().mutex);
    if (Window* w = Find(hwnd))
        w->control = std::move(data);
}

std::wstring Lower(const std::wstring& s)
{
    std::wstring out(s);
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

} // namespace Ce::Detail

using namespace Ce::Detail;

namespace {

// Registered messages live apart from the window state so that static initialisers of any
// translation unit can register names before anything else exists.
struct MessageRegistry {
    std::mutex mutex;
    std::map<std::wstring, UINT> ids;
    // Ids are handed out upward from k_nFirstRegisteredMessage.
    UINT next = k_nFirstRegisteredMessage;
};

MessageRegistry& Registry()
{
    static MessageRegistry registry;
    return registry;
}

} // namespace

// The same name, in any case, always returns the same id; once the range past
// k_nLastRegisteredMessage is used up, new names get 0.
UINT RegisterWindowMessage(LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    MessageRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Names compare without regard to case, as on the device.
    std::wstring key(name);
    for (auto& c : key)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    auto it = reg.ids.find(key);
    if (it != reg.ids.end())
        return it->second;
    if (reg.next > k_nLastRegisteredMessage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    UINT id = reg.next++;
    reg.ids[key] = id;
    return id;
}

// Class names are keyed case-insensitively, and a second registration fails.
ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    State& st = GetState();
    Lock lock(st.mutex);
    std::wstring key = Lower(wc->lpszClassName);
    if (st.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.proc = wc->lpfnWndProc;
    cls.style = wc->style;
    cls.background = wc->hbrBackground;
    st.classes[key] = cls;
    // The atom comes from the class count: with 10 classes, 0xC000 + 10 = 0xC00A.
    return static_cast<ATOM>(0xC000 + (st.classes.size() & 0x3FFF));
}

// Refused while any window of the class still exists.
BOOL UnregisterClass(LPCWSTR className, HINSTANCE)
{
    if (!className)
        return FALSE;
    State& st = GetState();
    Lock lock(st.mutex);
    std::wstring key = Lower(className);
    auto it = st.classes.find(key);
    if (it == st.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (auto& [handle, w] : st.windows)
        if (Lower(w->className) == key) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    st.classes.erase(it);
    return TRUE;
}

namespace Ce {

// Waits on the shared clock until woken returns true or the time-out passes.
void InputSource::Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    QXLib::Clock::WaitUntil(woken, timeoutMs, "window messages");
}

void SetInputSource(std::shared_ptr<InputSource> source)
{
    State& st = GetState();
    std::shared_ptr<InputSource> old;
    {
        Lock lock(st.mutex);
        old = std::move(st.inputSource);
        st.inputSource = std::move(source);
    }
}

std::shared_ptr<InputSource> GetInputSource()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return st.inputSource;
}

void SetUiThread()
{
    State& st = GetState();
    Lock lock(st.mutex);
    st.uiThread = std::this_thread::get_id();
    st.hasUiThread = true;
}

// False until some thread has called SetUiThread.
bool IsUiThread()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return st.hasUiThread && st.uiThread == std::this_thread::get_id();
}

int GetWindowCount()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return static_cast<int>(st.windows.size());
}

// The most recently opened modal dialog is last on the stack.
HWND GetOpenModalDialog()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return st.modalStack.empty() ? nullptr : st.modalStack.back();
}

// Top-level windows are destroyed newest first with the lock released, and then queues, focus,
// activation, modal stack, pending input and input source are cleared.
void ResetForTests()
{
    State& st = GetState();
    std::vector<HWND> tops;
    {
        Lock lock(st.mutex);
        tops = st.topLevel;
    }
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        ::DestroyWindow(*it);
    Lock lock(st.mutex);
    for (auto& [id, q] : st.queues) {
        q->posted.clear();
        q->timers.clear();
        q->quit = false;
        q->quitCode = 0;
    }
    st.focus = nullptr;
    st.active = nullptr;
    st.modalStack.clear();
    st.pendingInput.clear();
    st.inputSource.reset();
    st.hasUiThread = false;
}

} // namespace Ce

namespace Ce {

// old is declared before the lock holder, so it is destroyed after the lock is released; null data
// only removes the entry.
bool SetWindowExtension(HWND hwnd, const void* key, std::shared_ptr<WindowExtension> data)
{
    std::shared_ptr<WindowExtension> old; // released outside the lock
    Detail::LockedWindow w(hwnd);
    if (!w)
        return false;
    auto it = w->extensions.find(key);
    if (it != w->extensions.end()) {
        old = std::move(it->second);
        w->extensions.erase(it);
    }
    if (data)
        w->extensions[key] = std::move(data);
    return true;
}

// Returns a shared pointer, so the extension outlives a later removal for as long as the caller
// keeps it.
std::shared_ptr<WindowExtension> GetWindowExtension(HWND hwnd, const void* key)
{
    Detail::Lock lock(Detail::GetState().mutex);
    Detail::Window* w = Detail::Find(hwnd);
    if (!w)
        return nullptr;
    auto it = w->extensions.find(key);
    return it == w->extensions.end() ? nullptr : it->second;
}

void SetWindowCreateHook(WindowCreateHook hook)
{
    Detail::Lock lock(Detail::GetState().mutex);
    Detail::GetState().createHook = hook;
}

} // namespace Ce
