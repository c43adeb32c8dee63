// Posting, sending, retrieving and dispatching messages; timers; the clock.

#include <algorithm>

#include "CeCore.h"
#include "CeKeyboard.h"
#include "CeWinApi.h"
#include "QXLibClock.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Maps small DWORD thread ids to std::thread ids. Ids count up from 0x100, so the first thread to
// ask gets 0x100.
struct ThreadIds {
    std::mutex mutex;
    std::map<DWORD, std::thread::id> byId;
    DWORD next = 0x100;
};

ThreadIds& Ids()
{
    static ThreadIds ids;
    return ids;
}

// Both bounds zero means no filter; otherwise the range is inclusive. With
// WM_KEYFIRST..WM_KEYLAST, WM_CHAR (0x102) passes and WM_TIMER does not.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

// A null filter matches everything. A thread message has a null hwnd, so it never matches a window
// filter.
bool MatchesWindow(HWND filter, HWND hwnd) { return !filter || (hwnd && IsInSubtree(filter, hwnd)); }

// The window that gets keyboard input: the focus window; while a modal dialog runs, the
// dialog itself unless the focus is inside it; else the active window.
HWND InputTarget(State& st)
{
    // The focus counts only while its window still exists.
    HWND focus = (st.focus && Find(st.focus)) ? st.focus : nullptr;
    if (!st.modalStack.empty()) {
        HWND top = st.modalStack.back();
        if (Find(top) && (!focus || !IsInSubtree(top, focus)))
            return top;
    }
    if (focus)
        return focus;
    return (st.active && Find(st.active)) ? st.active : nullptr;
}

MSG KeyMessage(HWND target, const Ce::InputEvent& ev)
{
    MSG msg;
    msg.hwnd = target;
    msg.message = ev.down ? WM_KEYDOWN : WM_KEYUP;
    msg.wParam = ev.vk;
    // Repeat count 1 goes in the low word and the scan code from bit 16. A release also sets bits
    // 30 and 31, giving 0xC0000000.
    LPARAM lp = 1 | (static_cast<LPARAM>(ev.scan) << 16);
    if (!ev.down)
        lp |= static_cast<LPARAM>(0xC0000000u);
    msg.lParam = lp;
    msg.time = QXLib::Clock::GetTickCount();
    return msg;
}

// Returns the first match in posting order. On the way it drops the messages of destroyed windows,
// even during a peek.
bool TakePosted(Queue& q, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        if (it->hwnd && !Find(it->hwnd)) {
            it = q.posted.erase(it); // the window is gone: its messages go with it
            continue;
        }
        if ((!filter || MatchesWindow(filter, it->hwnd)) && InRange(it->message, min, max)) {
            *msg = *it;
            if (remove)
                q.posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Input for the UI thread: keybd_event's queue first, then the source (polled without the
// lock, since a source may call back into this layer).
bool TakeInput(State& st, std::unique_lock<std::recursive_mutex>& lock, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    // Only the UI thread receives key input.
    if (!st.hasUiThread || st.uiThread != std::this_thread::get_id())
        return false;
    // Polls at most one event per call, and only when nothing is pending.
    if (st.pendingInput.empty() && st.inputSource) {
        auto source = st.inputSource;
        lock.unlock();
        Ce::InputEvent ev;
        bool got = source->Poll(ev);
        lock.lock();
        if (got) {
            // The key state is recorded when the event is polled, before any window handles it.
            Ce::Detail::RecordKeyState(ev.vk, ev.down);
            st.pendingInput.push_back(ev);
        }
    }
    while (!st.pendingInput.empty()) {
        Ce::InputEvent ev = st.pendingInput.front();
        HWND target = InputTarget(st);
        if (!target) {
            QXLOG(0, "Key %u %s dropped: no window has the focus", static_cast<unsigned>(ev.vk), ev.down ? "down" : "up");
            st.pendingInput.pop_front();
            continue;
        }
        MSG key = KeyMessage(target, ev);
        // A front event outside the filter stays queued, and the events behind it wait too.
        if (!MatchesWindow(filter, target) || !InRange(key.message, min, max))
            return false;
        if (remove)
            st.pendingInput.pop_front();
        *msg = key;
        return true;
    }
    return false;
}

// Builds WM_PAINT without queueing it. It picks the first window in paint order that belongs to
// this thread, has an invalid area, matches the filter and is shown.
bool TakePaint(State& st, MSG* msg, HWND filter, UINT min, UINT max)
{
    if (!InRange(WM_PAINT, min, max))
        return false;
    auto self = std::this_thread::get_id();
    for (HWND h : PaintOrder()) {
        Window* w = Find(h);
        if (!w || w->thread != self || !w->hasUpdate || !MatchesWindow(filter, h))
            continue;
        bool visible = true;
        // A window counts as shown only if it and every ancestor have WS_VISIBLE.
        for (Window* p = w; p; p = Find(p->parent))
            visible = visible && (p->style & WS_VISIBLE);
        if (!visible)
            continue;
        *msg = MSG{};
        msg->hwnd = h;
        msg->message = WM_PAINT;
        msg->time = QXLib::Clock::GetTickCount();
        return true;
    }
    (void)st;
    return false;
}

bool TakeTimer(Queue& q, MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    if (!InRange(WM_TIMER, min, max))
        return false;
    std::uint64_t now = QXLib::Clock::GetTickCount64();
    Timer* best = nullptr;
    for (auto& t : q.timers)
        if (t.due <= now && (!t.hwnd || Find(t.hwnd)) && (!filter || MatchesWindow(filter, t.hwnd)) && (!best || t.due < best->due))
            best = &t;
    if (!best)
        return false;
    *msg = MSG{};
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(now);
    if (remove)
        best->due = now + std::max<UINT>(best->interval, 1); // no bursts to catch up, as on the device
    return true;
}

void Post(Queue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = QXLib::Clock::GetTickCount();
    q.posted.push_back(msg);
    Wake(q);
}

// Sources are tried in this order: posted messages, key input, quit, paint, then timers. Timers
// therefore yield to everything else.
bool Retrieve(MSG* msg, HWND filter, UINT min, UINT max, bool remove)
{
    State& st = GetState();
    std::unique_lock<std::recursive_mutex> lock(st.mutex);
    auto q = QueueFor(std::this_thread::get_id());
    if (TakePosted(*q, msg, filter, min, max, remove))
        return true;
    if (TakeInput(st, lock, msg, filter, min, max, remove))
        return true;
    // Quit is reported only to an unfiltered retrieval. Removing it clears the flag, so it is seen
    // once.
    if (q->quit && !filter) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(q->quitCode);
        if (remove)
            q->quit = false;
        return true;
    }
    if (TakePaint(st, msg, filter, min, max))
        return true;
    return TakeTimer(*q, msg, filter, min, max, remove);
}

// Counts all timers in the queue, including those of destroyed windows. It returns k_nInfinite
// when there are none and 0 when one is overdue. Longer gaps are capped one below infinite, so a
// distant timer is never read as no timer.
std::uint32_t TimeToNextTimer(const Queue& q)
{
    std::uint64_t now = QXLib::Clock::GetTickCount64();
    std::uint64_t next = UINT64_MAX;
    for (const auto& t : q.timers)
        next = std::min(next, t.due);
    if (next == UINT64_MAX)
        return QXLib::k_nInfinite;
    return next <= now ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(next - now, QXLib::k_nInfinite - 1));
}

} // namespace

// Each thread gets its id on first call. Ids are never reused, and their entries stay in the map.
DWORD GetCurrentThreadId()
{
    thread_local DWORD id = 0;
    if (id == 0) {
        ThreadIds& ids = Ids();
        std::lock_guard<std::mutex> lock(ids.mutex);
        id = ids.next++;
        ids.byId[id] = std::this_thread::get_id();
    }
    return id;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window posts to the calling thread.
    if (!hwnd)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    LockedWindow w(hwnd);
    if (!w)
        return FALSE;
    // The message goes to the queue of the thread that owns the window, not the caller's queue.
    Post(*QueueFor(w->thread), hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The id lock is released before the state lock is taken, so the two are never held together
    // here.
    std::thread::id thread;
    {
        ThreadIds& ids = Ids();
        std::lock_guard<std::mutex> lock(ids.mutex);
        auto it = ids.byId.find(threadId);
        if (it == ids.byId.end()) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        thread = it->second;
    }
    State& st = GetState();
    Lock lock(st.mutex);
    Post(*QueueFor(thread), nullptr, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        LockedWindow w(hwnd);
        if (!w)
            return 0;
        // Sending across threads is refused; only the owner thread may call the window procedure
        // directly.
        if (w->thread != std::this_thread::get_id()) {
            QXLOG(2, "SendMessage(%p, 0x%X) from a thread that does not own the window; use PostMessage",
                  static_cast<void*>(hwnd), message);
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    // The window lock ends with the block above, before the handler runs.
    return CallWindow(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    State& st = GetState();
    Lock lock(st.mutex);
    auto q = QueueFor(std::this_thread::get_id());
    q->quit = true;
    q->quitCode = exitCode;
    Wake(*q);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    return Retrieve(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return FALSE;
    State& st = GetState();
    std::shared_ptr<Queue> q;
    {
        Lock lock(st.mutex);
        q = QueueFor(std::this_thread::get_id());
    }
    for (;;) {
        // Noted before looking, so that a post arriving in between still ends the wait.
        std::uint64_t seen = q->signal.load();
        if (Retrieve(msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        std::shared_ptr<Ce::InputSource> source;
        std::uint32_t timeout;
        {
            Lock lock(st.mutex);
            // The wait is bounded by the next timer, so the loop wakes in time to generate its
            // WM_TIMER.
            timeout = TimeToNextTimer(*q);
            if (st.hasUiThread && st.uiThread == std::this_thread::get_id())
                source = st.inputSource;
        }
        auto woken = [&q, seen] { return q->signal.load() != seen; };
        // On the UI thread the input source idles in place of the clock wait. That lets it deliver
        // events, and it stops as soon as a post or wake changes the signal.
        if (source)
            source->Idle(timeout, woken);
        else
            QXLib::Clock::WaitUntil(woken, timeout, "window messages");
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    wchar_t c = Ce::Detail::CharOfKey(static_cast<UINT>(msg->wParam));
    // Keys with no character give 0 and produce no WM_CHAR.
    if (!c)
        return FALSE;
    LockedWindow w(msg->hwnd);
    if (!w)
        return FALSE;
    // The character comes next, before anything posted meanwhile.
    MSG ch = *msg;
    ch.message = WM_CHAR;
    ch.wParam = static_cast<WPARAM>(c);
    // The character goes to the owning thread's queue, ahead of every posted message.
    QueueFor(w->thread)->posted.push_front(ch);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // TakeTimer puts a timer's callback in lParam. Such a message goes to the callback, with the
    // current tick, and never reaches the window procedure.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, QXLib::Clock::GetTickCount());
        return 0;
    }
    // Thread messages and timers without a callback have no window, so nothing handles them.
    if (!msg->hwnd)
        return 0;
    if (msg->message != WM_PAINT)
        return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    std::uint64_t serial = 0;
    {
        LockedWindow w(msg->hwnd);
        if (!w)
            return 0;
        // The serial is read before the handler runs. A changed serial afterwards leaves the area
        // invalid.
        serial = w->updateSerial;
    }
    LRESULT result = CallWindow(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A handler that never began a paint would be asked again for ever; validate for it.
    State& st = GetState();
    Lock lock(st.mutex);
    if (Window* w = Find(msg->hwnd); w && w->hasUpdate && w->updateSerial == serial) {
        QXLOG(0, "WM_PAINT of %p left its area invalid; validated", static_cast<void*>(msg->hwnd));
        w->hasUpdate = false;
        w->erase = false;
    }
    return result;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    State& st = GetState();
    Lock lock(st.mutex);
    std::thread::id thread = std::this_thread::get_id();
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (w->thread != thread) {
            QXLOG(2, "SetTimer(%p) from a thread that does not own the window", static_cast<void*>(hwnd));
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    auto q = QueueFor(thread);
    // Thread timers, which have no window, are told apart only by their id.
    if (!hwnd) {
        // Thread timers get an id of their own unless an existing one is being reset.
        bool exists = std::any_of(q->timers.begin(), q->timers.end(), [id](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!exists) {
            // One counter is shared by all threads; the first new thread timer gets 0x7F01, and
            // the id the caller passed is ignored.
            static UINT_PTR nextThreadTimer = 0x7F00;
            id = ++nextThreadTimer;
        }
    }
    // due = now + elapse, so at tick 1000 with 250 ms the timer is due at 1250.
    std::uint64_t due = QXLib::Clock::GetTickCount64() + elapseMs;
    for (auto& t : q->timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = elapseMs;
            t.due = due;
            t.proc = proc;
            Wake(*q);
            // A window timer set with id 0 is stored under 0 but reported as 1, because 0 is the
            // failure result.
            return id ? id : 1;
        }
    q->timers.push_back(Timer{hwnd, id, elapseMs, due, proc});
    Wake(*q);
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    State& st = GetState();
    Lock lock(st.mutex);
    // Only the calling thread's timers are searched, so a timer set on another thread is not
    // found.
    auto q = QueueFor(std::this_thread::get_id());
    auto it = std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end())
        return FALSE;
    q->timers.erase(it);
    // A WM_TIMER already taken but not yet handled cannot come back: timers are generated,
    // never queued, so nothing else is left to remove.
    return TRUE;
}

// Both read the shared clock, so on the virtual clock they follow its time.
DWORD GetTickCount() { return QXLib::Clock::GetTickCount(); }

void Sleep(DWORD ms) { QXLib::Clock::Sleep(ms); }
