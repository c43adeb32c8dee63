#pragma once
// Internal state of the window layer: the window table, window classes, thread queues, focus
// and modal state. One mutex guards it; it is never held while a window procedure runs, so
// other threads can always post.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CeInput.h"
#include "CeMessages.h"
#include "CeWindowExtension.h"

namespace Ce::Detail {

// Per-window state of a built-in control; lives as long as the window.
struct ControlData {
    virtual ~ControlData() = default;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct Queue {
    std::thread::id thread;
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    std::atomic<std::uint64_t> signal{0}; // bumped by every post, read without the lock
};

struct Window {
    HWND hwnd = nullptr;
    std::wstring className;
    WNDPROC proc = nullptr;   // the class procedure (or a subclass set with GWL_WNDPROC)
    HWND parent = nullptr;    // WS_CHILD windows
    HWND owner = nullptr;     // top-level windows created with a parent
    std::vector<HWND> children; // bottom to top
    RECT rect;                // parent client coordinates; screen for top-level windows
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring text;
    int id = 0;
    LONG_PTR userData = 0;
    HFONT font = nullptr;
    bool hasUpdate = false;
    RECT update;              // client coordinates
    bool erase = false;
    std::uint64_t updateSerial = 0;
    std::thread::id thread;
    bool destroying = false;
    std::shared_ptr<ControlData> control;
    std::map<const void*, std::shared_ptr<Ce::WindowExtension>> extensions; // by their owner's key
};

struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
};

struct State {
    std::recursive_mutex mutex;
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t nextHandle = 0x10000;
    std::vector<HWND> topLevel; // bottom to top; topmost windows at the end
    std::map<std::wstring, WindowClass> classes; // key: lower-case name
    std::map<std::thread::id, std::shared_ptr<Queue>> queues;
    std::thread::id uiThread;
    bool hasUiThread = false;
    HWND focus = nullptr;
    HWND active = nullptr;
    std::vector<HWND> modalStack; // modal dialogs, innermost last
    std::deque<InputEvent> pendingInput;
    std::shared_ptr<InputSource> inputSource;
    Ce::WindowCreateHook createHook = nullptr;
};

State& GetState();
using Lock = std::lock_guard<std::recursive_mutex>;


// Lookups; the caller holds the lock.
Window* Find(HWND hwnd);

// The window of a handle with the window state locked while this object lives; empty (and
// the last error ERROR_INVALID_WINDOW_HANDLE) when the handle names no window.
class LockedWindow {
public:
    explicit LockedWindow(HWND hwnd);
    LockedWindow(const LockedWindow&) = delete;
    LockedWindow& operator=(const LockedWindow&) = delete;

    explicit operator bool() const { return m_window != nullptr; }
    Window* operator->() const { return m_window; }
    Window& operator*() const { return *m_window; }
    Window* get() const { return m_window; }

private:
    Lock m_lock;
    Window* m_window;
};

std::shared_ptr<Queue> QueueFor(std::thread::id thread); // created on first use
HWND TopLevelOf(HWND hwnd);
bool IsInSubtree(HWND root, HWND hwnd);
// Screen rectangle of the client area, and of the part visible inside all ancestors.
RECT ScreenRectOf(const Window& w);
bool VisibleScreenRect(HWND hwnd, RECT* out);
// Windows in painting order: top-level bottom to top, each parent before its children.
std::vector<HWND> PaintOrder();
// Marks a screen area invalid on every visible window below 'above' in painting order, or on
// all windows when above is null.
void InvalidateScreenArea(const RECT& screen, HWND except);
void AddUpdate(Window& w, const RECT& client, bool erase);

// Wakes the thread's loop (a post arrived).
void Wake(Queue& queue);

// Calls the window procedure, after offering a child's notification to the child
// (WM_CE_REFLECT).
LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Control data of a built-in control window, or null.
template <class T> std::shared_ptr<T> ControlOf(HWND hwnd)
{
    Lock lock(GetState().mutex);
    Window* w = Find(hwnd);
    return w ? std::dynamic_pointer_cast<T>(w->control) : nullptr;
}
void SetControl(HWND hwnd, std::shared_ptr<ControlData> data);

// Built-in window classes (controls, dialog); registered once.
void RegisterBuiltinClasses();
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window's text without sending messages (controls keep their text in the window).
std::wstring GetText(HWND hwnd);
void SetTextRaw(HWND hwnd, const std::wstring& text);
HFONT GetFont(HWND hwnd);

// Remembers the focused control of a dialog, restored when the dialog gets the focus.
void NoteDialogFocus(HWND control);

std::wstring Lower(const std::wstring& s);

} // namespace Ce::Detail
