// Key state, keybd_event, focus and activation.

#include <array>
#include <atomic>

#include "CeCore.h"
#include "CeKeyboard.h"
#include "CeWinApi.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Pressed state of every virtual key, indexed by key code. Atomics let any thread record or query
// keys without the state mutex.
std::array<std::atomic<bool>, 256>& KeysDown()
{
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

} // namespace

namespace Ce::Detail {

// vk is a BYTE, so it always indexes within the 256 entries.
void RecordKeyState(BYTE vk, bool down) { KeysDown()[vk].store(down); }

// The character a key types, or 0 when it types none. Letters are upper case only while VK_SHIFT
// is recorded down, so 'A' alone gives L'a'; keypad digits map onto '0' to '9'.
wchar_t CharOfKey(UINT vk)
{
    if (vk >= '0' && vk <= '9')
        return static_cast<wchar_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<wchar_t>(KeysDown()[VK_SHIFT].load() ? vk : vk + (L'a' - L'A'));
    switch (vk) {
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
        return L'.';
    case VK_BACK:
        return 8;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return L' ';
    default:
        return 0;
    }
}

} // namespace Ce::Detail

void keybd_event(BYTE vk, BYTE scan, DWORD flags, DWORD_PTR extraInfo)
{
    Ce::InputEvent ev;
    ev.vk = vk;
    ev.scan = scan;
    // The key state is recorded before the event is queued, so GetAsyncKeyState sees it at once.
    ev.down = !(flags & KEYEVENTF_KEYUP);
    ev.extraInfo = extraInfo;
    RecordKeyState(vk, ev.down);
    State& st = GetState();
    Lock lock(st.mutex);
    // Synthesised keys join the input queue; they are never handled inside this call.
    st.pendingInput.push_back(ev);
    // With no UI thread yet, the event just stays queued.
    if (st.hasUiThread)
        Wake(*QueueFor(st.uiThread));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    // Only the high bit is reported, 0x8000 while down; there is no toggle bit.
    return KeysDown()[static_cast<std::size_t>(vk)].load() ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vk) { return GetAsyncKeyState(vk); }

HWND GetFocus()
{
    State& st = GetState();
    Lock lock(st.mutex);
    // A focus whose window was destroyed reads as no focus.
    return (st.focus && Find(st.focus)) ? st.focus : nullptr;
}

// Returns the previous focus. It fails for an unknown window or one owned by another thread, and a
// disabled window is refused with no error set. State changes under the lock, and the messages go
// out after it is released, so handlers can call back in.
HWND SetFocus(HWND hwnd)
{
    State& st = GetState();
    HWND old = nullptr;
    {
        Lock lock(st.mutex);
        old = (st.focus && Find(st.focus)) ? st.focus : nullptr;
        if (hwnd) {
            Window* w = Find(hwnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->thread != std::this_thread::get_id()) {
                QXLOG(2, "SetFocus(%p) from a thread that does not own the window", static_cast<void*>(hwnd));
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
            if (w->style & WS_DISABLED)
                return nullptr;
        }
        // Setting the focus the window already has sends no messages.
        if (old == hwnd)
            return old;
        st.focus = hwnd;
        // The focused window's top-level becomes active directly, with no WM_ACTIVATE.
        if (hwnd)
            st.active = TopLevelOf(hwnd);
    }
    if (hwnd)
        NoteDialogFocus(hwnd);
    if (old)
        CallWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The focus may have moved on inside WM_KILLFOCUS; only the window that still has it hears.
    if (hwnd && GetFocus() == hwnd)
        CallWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetActiveWindow()
{
    State& st = GetState();
    Lock lock(st.mutex);
    return (st.active && Find(st.active)) ? st.active : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    State& st = GetState();
    HWND old = nullptr;
    HWND top = nullptr;
    {
        Lock lock(st.mutex);
        old = (st.active && Find(st.active)) ? st.active : nullptr;
        if (!hwnd || !Find(hwnd))
            return old;
        top = TopLevelOf(hwnd);
        st.active = top;
    }
    // WM_ACTIVATE is sent only when the top-level window changes: the old one gets 0 and the new
    // one 1, each told the other.
    if (old != top) {
        if (old)
            CallWindow(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(top));
        CallWindow(top, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    }
    return old;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}
