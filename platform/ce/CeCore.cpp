// The window table, thread queues, window classes and registered messages.

#include "CeCore.h"

#include "CWnd.h"

#include <algorithm>
#include <cwctype>

#include "CeHost.h"
#include "CeWinApi.h"
#include "QXLibClock.h"
#include "QXLibLog.h"

namespace Ce::Detail {

State& GetState()
{
    static State state;
    return state;
}

Window* Find(HWND hwnd)
{
    auto& windows = GetState().windows;
    auto it = windows.find(HandleValue(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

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
    queue.signal.fetch_add(1);
    QXLib::Clock::Notify();
}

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

RECT ScreenRectOf(const Window& w)
{
    RECT r = w.rect;
    for (Window* p = Find(w.parent); p; p = Find(p->parent))
        OffsetRect(&r, p->rect.left, p->rect.top);
    return r;
}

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

std::vector<HWND> PaintOrder()
{
    std::vector<HWND> order;
    for (HWND top : GetState().topLevel)
        AppendSubtree(top, order);
    return order;
}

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
    w.erase = w.erase || erase;
    ++w.updateSerial;
    if (auto it = GetState().queues.find(w.thread); it != GetState().queues.end())
        Wake(*it->second);
}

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
    Lock lock(GetState().mutex);
    Window* w = Find(hwnd);
    return w ? w->text : std::wstring();
}

void SetTextRaw(HWND hwnd, const std::wstring& text)
{
    Lock lock(GetState().mutex);
    if (Window* w = Find(hwnd)) {
        w->text = text;
        AddUpdate(*w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}, true);
    }
}

HFONT GetFont(HWND hwnd)
{
    Lock lock(GetState().mutex);
    Window* w = Find(hwnd);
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
    UINT next = k_nFirstRegisteredMessage;
};

MessageRegistry& Registry()
{
    static MessageRegistry registry;
    return registry;
}

} // namespace

UINT RegisterWindowMessage(LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(87);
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
        SetLastError(8);
        return 0;
    }
    UINT id = reg.next++;
    reg.ids[key] = id;
    return id;
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(87);
        return 0;
    }
    State& st = GetState();
    Lock lock(st.mutex);
    std::wstring key = Lower(wc->lpszClassName);
    if (st.classes.count(key)) {
        SetLastError(1410); // class already exists
        return 0;
    }
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.proc = wc->lpfnWndProc;
    cls.style = wc->style;
    cls.background = wc->hbrBackground;
    st.classes[key] = cls;
    return static_cast<ATOM>(0xC000 + (st.classes.size() & 0x3FFF));
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE)
{
    if (!className)
        return FALSE;
    State& st = GetState();
    Lock lock(st.mutex);
    std::wstring key = Lower(className);
    auto it = st.classes.find(key);
    if (it == st.classes.end()) {
        SetLastError(1411); // class does not exist
        return FALSE;
    }
    for (auto& [handle, w] : st.windows)
        if (Lower(w->className) == key) {
            SetLastError(1412); // class still has windows
            return FALSE;
        }
    st.classes.erase(it);
    return TRUE;
}

namespace Ce {

void InputSource::Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    QXLib::Clock::WaitUntil(woken, timeoutMs);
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

HWND GetOpenModalDialog()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return st.modalStack.empty() ? nullptr : st.modalStack.back();
}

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
