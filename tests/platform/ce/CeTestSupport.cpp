/*
 * Supplies the window tests' fixture and the recording window. SetUp puts the clock in virtual
 * mode, resets the window layer, makes the calling thread the UI thread with a 320 by 240 screen,
 * and registers a class whose procedure is RecordingWindow::Proc. Windows send messages before
 * CreateWindowEx returns their handle, so Create marks the object in a thread-local pointer. The
 * first message for an unknown handle then binds that handle to the object in a shared map. Proc
 * logs each message and wParam, calls the optional hook, and on WM_NCDESTROY clears the handle and
 * drops the map entry.
 */
#include "CeTestSupport.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "QXLibClock.h"

namespace CeTest {
namespace {

constexpr wchar_t k_szRecorderClass[] = L"CeTestRecorder";

// The recorders by window (windows of other threads too, hence the lock); a window being
// created is looked up through the creating one.
std::mutex g_recordersMutex;
// Entries are added on a window's first message and removed on its WM_NCDESTROY.
std::map<HWND, RecordingWindow*> g_recorders;
// Set only while Create runs on this thread, so messages for an unmapped handle are bound to the
// object being created.
thread_local RecordingWindow* t_pCreating = nullptr;

// Returns the recorder mapped to hwnd. If there is none and this thread is creating a window, it
// binds hwnd to that recorder. Otherwise it returns null, and Proc just forwards the message to
// DefWindowProc.
RecordingWindow* FindRecorder(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_recordersMutex);
    auto it = g_recorders.find(hwnd);
    if (it != g_recorders.end())
        return it->second;
    if (!t_pCreating)
        return nullptr;
    t_pCreating->hwnd = hwnd;
    g_recorders.emplace(hwnd, t_pCreating);
    return t_pCreating;
}

void ForgetRecorder(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_recordersMutex);
    g_recorders.erase(hwnd);
}

} // namespace

void WindowTest::SetUp()
{
    QXLib::Clock::SetVirtual(true);
    Ce::ResetForTests();
    Ce::SetUiThread();
    Ce::SetScreenSize(320, 240);
    WNDCLASS wc;
    wc.lpfnWndProc = &RecordingWindow::Proc;
    wc.lpszClassName = k_szRecorderClass;
    ::RegisterClass(&wc);
}

// Resets the window layer while the clock is still virtual, then returns to real time.
void WindowTest::TearDown()
{
    Ce::ResetForTests();
    QXLib::Clock::SetVirtual(false);
}

// GetMessage returns FALSE on WM_QUIT, and msg then holds that message, so its wParam is the quit
// code.
int WindowTest::RunLoop()
{
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void WindowTest::Drain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Destroys the window only while the handle is still a live window. Proc clears hwnd once the
// window is gone.
RecordingWindow::~RecordingWindow()
{
    if (hwnd && ::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
}

BOOL RecordingWindow::Create(DWORD exStyle, DWORD style, RECT rect, HWND parent, int id)
{
    t_pCreating = this;
    // Width and height are taken from the rectangle. The id travels in the menu argument, which
    // gives child windows their control id.
    HWND created = ::CreateWindowEx(exStyle, k_szRecorderClass, L"test", style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    t_pCreating = nullptr;
    return created != nullptr;
}

// Turns x, y, w, h into a rectangle. For example, CreateTop(10, 10) gives RECT{10, 10, 110, 110}.
BOOL RecordingWindow::CreateTop(int x, int y, int w, int h, DWORD exStyle, HWND owner)
{
    return Create(exStyle, WS_POPUP | WS_VISIBLE, RECT{x, y, x + w, y + h}, owner, 0);
}

BOOL RecordingWindow::CreateChild(HWND parent, int id, RECT rect, DWORD style)
{
    return Create(0, WS_CHILD | style, rect, parent, id);
}

int RecordingWindow::Count(UINT message) const
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

LRESULT RecordingWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (RecordingWindow* self = FindRecorder(hwnd)) {
        self->messages.push_back(message);
        self->params.push_back(wParam);
        if (self->onMessage)
            self->onMessage(message, wParam);
        // WM_NCDESTROY is the last message a window gets, so the recorder is unbound here and
        // later calls on the dead handle find no recorder.
        if (message == WM_NCDESTROY) {
            self->hwnd = nullptr;
            ForgetRecorder(hwnd);
        }
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace CeTest
