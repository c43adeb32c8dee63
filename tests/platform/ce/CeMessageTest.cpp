// Window handles, message order, posting across threads, sending, destruction and clean-up.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "CeTestSupport.h"
#include "QXLibClock.h"
#include "TestSupport.h"

using CeTest::RecordingWindow;

namespace {

// Registered during static initialisation, as the programs' globals are.
const UINT g_nPowerCycled = RegisterWindowMessage(L"KVT_POWER_CYCLED");

// Gets the fixture's virtual clock, UI thread and recording window class.
class CeMessages : public CeTest::WindowTest {};

// Keeps only the messages listed in keep, in their order in all and with repeats. This drops
// creation and activation messages that the tests don't pin down.
std::vector<UINT> Only(const std::vector<UINT>& all, std::initializer_list<UINT> keep)
{
    std::vector<UINT> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&keep](UINT m) { return std::find(keep.begin(), keep.end(), m) != keep.end(); });
    return out;
}

} // namespace

TEST_F(CeMessages, RegisteredMessagesAreStableAndDistinct)
{
    // Registered messages take ids from 0xC000 up. The same name gives the same id whatever its
    // case, and an empty name gives 0.
    EXPECT_GE(g_nPowerCycled, 0xC000u);
    EXPECT_EQ(g_nPowerCycled, RegisterWindowMessage(L"KVT_POWER_CYCLED"));
    EXPECT_EQ(g_nPowerCycled, RegisterWindowMessage(L"kvt_power_cycled"));
    UINT other = RegisterWindowMessage(L"CURSOR_KEY_RELEASE");
    EXPECT_NE(other, g_nPowerCycled);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(0u, RegisterWindowMessage(L""));
}

TEST_F(CeMessages, PostedAndInputComeBeforePaintBeforeTimers)
{
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    ::SetFocus(w.hwnd);
    ::SetTimer(w.hwnd, 5, 0, nullptr);
    keybd_event(static_cast<BYTE>(VK_F1), 0, 0, 0);
    ::PostMessage(w.hwnd, WM_APP + 1, 0, 0);
    // Messages from creation and focus are cleared, so only what Drain dispatches is compared.
    w.messages.clear();
    Drain();
    auto seen = Only(w.messages, {WM_APP + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER});
    // The expected order is posted message first, then keyboard input, then WM_PAINT, with
    // WM_TIMER last, even though the timer was set first.
    EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}), seen);
}

TEST_F(CeMessages, PostFromAnotherThreadWakesTheLoop)
{
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    HWND hwnd = w.hwnd;
    QXLib::ClockThread poster("poster", [hwnd] {
        QXLib::Clock::Sleep(30);
        ::PostMessage(hwnd, WM_APP + 2, 7, 0);
    });
    MSG msg;
    // GetMessage blocks the test thread until the poster posts after its 30 virtual milliseconds.
    // The post wakes the loop. Join comes after, because the message only exists once the poster
    // has run.
    ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
    poster.Join();
    EXPECT_EQ(WM_APP + 2, msg.message);
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(CeMessages, SendFromAnotherThreadIsRefusedAndLogged)
{
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    QXTest::LogCapture log;
    LRESULT result = 1;
    QXLib::ClockThread sender("sender", [&] { result = ::SendMessage(w.hwnd, WM_APP + 3, 0, 0); });
    sender.Join();
    // A cross-thread SendMessage returns 0 and never reaches the window. The log names
    // PostMessage.
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, w.Count(WM_APP + 3));
    EXPECT_TRUE(log.Contains("PostMessage"));
}

TEST_F(CeMessages, DestroyedHandleIsNoWindowForEver)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.CreateTop());
    RecordingWindow child;
    ASSERT_TRUE(child.CreateChild(parent.hwnd, 7));
    HWND hParent = parent.hwnd;
    HWND hChild = child.hwnd;
    ::PostMessage(hParent, WM_APP + 4, 0, 0);
    // Creation messages are cleared so Only() sees just the destruction.
    parent.messages.clear();
    child.messages.clear();
    ASSERT_TRUE(::DestroyWindow(hParent));

    EXPECT_FALSE(::IsWindow(hParent));
    // Destroying the parent also destroys its child, and both handles stop being windows.
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), Only(parent.messages, {WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), Only(child.messages, {WM_DESTROY, WM_NCDESTROY}));
    // Calls on the dead handle are harmless no-ops.
    EXPECT_FALSE(::PostMessage(hParent, WM_APP, 0, 0));
    EXPECT_EQ(0, ::SendMessage(hParent, WM_APP, 0, 0));
    EXPECT_FALSE(::SetWindowText(hChild, L"x"));
    EXPECT_FALSE(::DestroyWindow(hParent));
    // WM_APP + 4 was posted before DestroyWindow. Draining afterwards must not deliver it.
    Drain(); // the message posted before the destruction is dropped
    EXPECT_EQ(0, parent.Count(WM_APP + 4));
    // A new window never gets an old handle.
    RecordingWindow next;
    ASSERT_TRUE(next.CreateTop());
    EXPECT_NE(hParent, next.hwnd);
    EXPECT_NE(hChild, next.hwnd);
    // The new handle is above the child's, so handle values go up and a destroyed handle is not
    // handed out again.
    EXPECT_GT(HandleValue(next.hwnd), HandleValue(hChild));
}

TEST_F(CeMessages, ChildIsDestroyedBetweenParentsDestroyAndNcDestroy)
{
    std::vector<std::string> order;
    auto logger = [&order](const std::string& name) {
        // name is copied into each hook because logger's argument is a temporary. order is shared
        // by reference, so both windows append to one list.
        return [&order, name](UINT message, WPARAM) {
            if (message == WM_DESTROY)
                order.push_back(name + " destroy");
            if (message == WM_NCDESTROY)
                order.push_back(name + " ncdestroy");
        };
    };
    RecordingWindow parent;
    parent.onMessage = logger("parent");
    RecordingWindow child;
    child.onMessage = logger("child");
    ASSERT_TRUE(parent.CreateTop(0, 0, 50, 50));
    ASSERT_TRUE(child.CreateChild(parent.hwnd, 1, RECT{0, 0, 5, 5}, 0));
    ::DestroyWindow(parent.hwnd);
    // The child's whole destruction runs between the parent's WM_DESTROY and its WM_NCDESTROY.
    EXPECT_EQ((std::vector<std::string>{"parent destroy", "child destroy", "child ncdestroy", "parent ncdestroy"}), order);
}

TEST_F(CeMessages, UnknownClassAndMessageAreHandledWithoutCrash)
{
    QXTest::LogCapture log;
    EXPECT_EQ(nullptr, ::CreateWindow(L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("NoSuchClass"));
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    // An unhandled message number goes to DefWindowProc and returns 0.
    EXPECT_EQ(0, ::SendMessage(w.hwnd, 0x7FFF, 1, 2));
}

TEST_F(CeMessages, AThreadOwnsTheWindowsItCreatesAndRunsTheirMessages)
{
    RecordingWindow page;
    ASSERT_TRUE(page.CreateTop(0, 0, 200, 200));
    ::SetFocus(page.hwnd);
    Drain();
    std::atomic<HWND> popup{nullptr};
    std::atomic<bool> gotPost{false};
    std::atomic<int> paints{0};
    std::atomic<bool> stop{false};
    QXLib::ClockThread busy("busy", [&] {
        RecordingWindow own;
        // The topmost window is created on the busy thread, so that thread owns it and only its
        // own PeekMessage loop delivers its messages.
        own.CreateTop(50, 50, 100, 100, WS_EX_TOPMOST);
        popup = own.hwnd;
        while (!stop.load()) {
            MSG msg;
            while (::PeekMessage(&msg, own.hwnd, 0, 0, PM_REMOVE))
                ::DispatchMessage(&msg);
            // The window lives on the busy thread, so its counts are published through atomics for
            // the test thread to poll.
            gotPost = own.Count(WM_APP + 9) > 0;
            paints = own.Count(WM_PAINT);
            QXLib::Clock::Sleep(1);
        }
        ::DestroyWindow(own.hwnd);
    });
    // Spin until the busy thread publishes its window handle.
    while (!popup.load())
        QXLib::Clock::Sleep(1);
    EXPECT_TRUE(::PostMessage(popup.load(), WM_APP + 9, 0, 0));
    EXPECT_EQ(0, ::SendMessage(popup.load(), WM_APP + 9, 0, 0)); // not from this thread
    // Waits at most 2000 one-millisecond sleeps for both the post and a paint.
    for (int i = 0; i < 2000 && !(gotPost.load() && paints.load() > 0); ++i)
        QXLib::Clock::Sleep(1);
    EXPECT_TRUE(gotPost.load());
    EXPECT_GT(paints.load(), 0);
    // The UI thread keeps the focus and paints only its own windows.
    EXPECT_EQ(page.hwnd, ::GetFocus());
    page.messages.clear();
    Drain();
    // Draining the UI thread's queue never delivers the popup's post to the page window.
    EXPECT_EQ(0, page.Count(WM_APP + 9));
    stop = true;
    busy.Join();
    // The busy thread destroyed its window before ending, so the handle is dead.
    EXPECT_FALSE(::IsWindow(popup.load()));
}

TEST_F(CeMessages, PeekFiltersByWindowAndTheQuitEndsTheLoop)
{
    RecordingWindow a;
    RecordingWindow b;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop(10, 10));
    Drain();
    ::PostMessage(b.hwnd, WM_APP + 6, 0, 0);
    ::PostMessage(a.hwnd, WM_APP + 7, 0, 0);
    MSG msg;
    // b's message was posted first, but a filter on a skips it. PM_NOREMOVE leaves a's message
    // queued for the next peek.
    ASSERT_TRUE(::PeekMessage(&msg, a.hwnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(WM_APP + 7, msg.message);
    ASSERT_TRUE(::PeekMessage(&msg, a.hwnd, 0, 0, PM_REMOVE));
    EXPECT_FALSE(::PeekMessage(&msg, a.hwnd, 0, 0, PM_REMOVE));
    // Once a's message is removed, the filtered peek is empty and an unfiltered peek returns b's.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_APP + 6, msg.message);

    ::PostQuitMessage(4);
    // RunLoop returns the wParam of WM_QUIT, which is the code passed to PostQuitMessage.
    EXPECT_EQ(4, RunLoop());
}
