// Window handles, message order, posting across threads, sending, destruction and clean-up.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "CWinApp.h"
#include "CeTestSupport.h"
#include "QXLibClock.h"
#include "TestSupport.h"

using CeTest::RecordingWnd;

namespace {

// Registered during static initialisation, as the programs' globals are.
const UINT g_nPowerCycled = RegisterWindowMessage(L"KVT_POWER_CYCLED");

class CeMessages : public CeTest::WindowTest {};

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
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    w.SetFocus();
    ::SetTimer(w.m_hWnd, 5, 0, nullptr);
    keybd_event(static_cast<BYTE>(VK_F1), 0, 0, 0);
    w.PostMessage(WM_APP + 1);
    w.messages.clear();
    Drain();
    auto seen = Only(w.messages, {WM_APP + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER});
    EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}), seen);
}

TEST_F(CeMessages, PostFromAnotherThreadWakesTheLoop)
{
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    HWND hwnd = w.m_hWnd;
    QXLib::ClockThread poster("poster", [hwnd] {
        QXLib::Clock::Sleep(30);
        ::PostMessage(hwnd, WM_APP + 2, 7, 0);
    });
    MSG msg;
    ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
    poster.Join();
    EXPECT_EQ(WM_APP + 2, msg.message);
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(CeMessages, SendFromAnotherThreadIsRefusedAndLogged)
{
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    QXTest::LogCapture log;
    LRESULT result = 1;
    QXLib::ClockThread sender("sender", [&] { result = ::SendMessage(w.m_hWnd, WM_APP + 3, 0, 0); });
    sender.Join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, w.Count(WM_APP + 3));
    EXPECT_TRUE(log.Contains("PostMessage"));
}

TEST_F(CeMessages, DestroyedHandleIsNoWindowForEver)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 7));
    HWND hParent = parent.m_hWnd;
    HWND hChild = child.m_hWnd;
    parent.PostMessage(WM_APP + 4);
    parent.messages.clear();
    child.messages.clear();
    ASSERT_TRUE(::DestroyWindow(hParent));

    EXPECT_FALSE(::IsWindow(hParent));
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_EQ(nullptr, parent.m_hWnd);
    EXPECT_EQ(nullptr, child.m_hWnd);
    EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), Only(parent.messages, {WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), Only(child.messages, {WM_DESTROY, WM_NCDESTROY}));
    // Calls on the dead handle are harmless no-ops.
    EXPECT_FALSE(::PostMessage(hParent, WM_APP, 0, 0));
    EXPECT_EQ(0, ::SendMessage(hParent, WM_APP, 0, 0));
    EXPECT_FALSE(::SetWindowText(hChild, L"x"));
    EXPECT_FALSE(::DestroyWindow(hParent));
    Drain(); // the message posted before the destruction is dropped
    EXPECT_EQ(0, parent.Count(WM_APP + 4));
    // A new window never gets an old handle.
    RecordingWnd next;
    ASSERT_TRUE(next.CreateTop());
    EXPECT_NE(hParent, next.m_hWnd);
    EXPECT_NE(hChild, next.m_hWnd);
    EXPECT_GT(HandleValue(next.m_hWnd), HandleValue(hChild));
}

TEST_F(CeMessages, ChildIsDestroyedBetweenParentsDestroyAndNcDestroy)
{
    std::vector<std::string> order;
    struct Logger : CWnd {
        std::vector<std::string>* out = nullptr;
        std::string name;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_DESTROY)
                out->push_back(name + " destroy");
            if (message == WM_NCDESTROY)
                out->push_back(name + " ncdestroy");
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    Logger parent;
    parent.out = &order;
    parent.name = "parent";
    Logger child;
    child.out = &order;
    child.name = "child";
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, L"c", 0, RECT{0, 0, 5, 5}, &parent, 1));
    parent.DestroyWindow();
    EXPECT_EQ((std::vector<std::string>{"parent destroy", "child destroy", "child ncdestroy", "parent ncdestroy"}), order);
}

namespace {

struct Outcome {
    bool deleted = false;
    bool aliveAfterDestroy = false;
    bool windowGoneInHandler = false;
};

// A heap window that destroys itself from its own handler and deletes itself afterwards.
class SelfDestroying : public CWnd {
public:
    explicit SelfDestroying(Outcome* outcome) : m_pOutcome(outcome) {}
    ~SelfDestroying() override { m_pOutcome->deleted = true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 5) {
            HWND hwnd = m_hWnd;
            DestroyWindow();
            m_pOutcome->windowGoneInHandler = !::IsWindow(hwnd) && m_hWnd == nullptr;
            m_pOutcome->aliveAfterDestroy = !m_pOutcome->deleted;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }

private:
    Outcome* m_pOutcome;
};

} // namespace

TEST_F(CeMessages, ObjectIsDeletedOnlyAfterItsHandlerReturns)
{
    Outcome outcome;
    auto* w = new SelfDestroying(&outcome);
    ASSERT_TRUE(w->CreateEx(0, nullptr, L"page", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    HWND hwnd = w->m_hWnd;
    ::PostMessage(hwnd, WM_APP + 5, 0, 0);
    Drain();
    EXPECT_TRUE(outcome.windowGoneInHandler);
    EXPECT_TRUE(outcome.aliveAfterDestroy);
    EXPECT_TRUE(outcome.deleted);
}

TEST_F(CeMessages, ObjectDestroyedOutsideItsHandlersIsDeletedAtOnce)
{
    Outcome outcome;
    auto* w = new SelfDestroying(&outcome);
    ASSERT_TRUE(w->CreateEx(0, nullptr, L"page", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    ::DestroyWindow(w->m_hWnd);
    EXPECT_TRUE(outcome.deleted);
}

TEST_F(CeMessages, UnknownClassAndMessageAreHandledWithoutCrash)
{
    QXTest::LogCapture log;
    EXPECT_EQ(nullptr, ::CreateWindow(L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("NoSuchClass"));
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    EXPECT_EQ(0, w.SendMessage(0x7FFF, 1, 2));
}

namespace {

class KeyEater : public CWnd {
public:
    UINT eat = 0;
    std::vector<std::string>* order = nullptr;
    std::string name;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            order->push_back(name);
        return msg->message == WM_KEYDOWN && msg->wParam == eat;
    }
};

} // namespace

TEST_F(CeMessages, PreTranslateRunsFromTheFocusWindowUpItsParentsOnly)
{
    std::vector<std::string> order;
    KeyEater owner;
    owner.order = &order;
    owner.name = "owner";
    KeyEater page;
    page.order = &order;
    page.name = "page";
    page.eat = VK_F2;
    KeyEater control;
    control.order = &order;
    control.name = "control";
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"o", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}, &owner, 0)); // owned popup
    ASSERT_TRUE(control.Create(nullptr, L"c", WS_VISIBLE, RECT{0, 0, 5, 5}, &page, 3));
    control.SetFocus();
    auto script = std::make_shared<CeTest::ScriptSource>();
    script->Down(static_cast<BYTE>(VK_F1));
    script->Down(static_cast<BYTE>(VK_F2));
    Ce::SetInputSource(script);
    EXPECT_EQ(99, RunLoop());
    EXPECT_EQ((std::vector<std::string>{"control", "page", "control", "page"}), order);
}

TEST_F(CeMessages, AThreadOwnsTheWindowsItCreatesAndRunsTheirMessages)
{
    RecordingWnd page;
    ASSERT_TRUE(page.CreateTop(0, 0, 200, 200));
    page.SetFocus();
    Drain();
    std::atomic<HWND> popup{nullptr};
    std::atomic<bool> gotPost{false};
    std::atomic<int> paints{0};
    std::atomic<bool> stop{false};
    QXLib::ClockThread busy("busy", [&] {
        RecordingWnd own;
        own.CreateEx(WS_EX_TOPMOST, nullptr, L"busy", WS_POPUP | WS_VISIBLE, RECT{50, 50, 150, 150}, nullptr, 0);
        popup = own.m_hWnd;
        while (!stop.load()) {
            MSG msg;
            while (::PeekMessage(&msg, own.m_hWnd, 0, 0, PM_REMOVE))
                ::DispatchMessage(&msg);
            gotPost = own.Count(WM_APP + 9) > 0;
            paints = own.Count(WM_PAINT);
            QXLib::Clock::Sleep(1);
        }
        own.DestroyWindow();
    });
    while (!popup.load())
        QXLib::Clock::Sleep(1);
    EXPECT_TRUE(::PostMessage(popup.load(), WM_APP + 9, 0, 0));
    EXPECT_EQ(0, ::SendMessage(popup.load(), WM_APP + 9, 0, 0)); // not from this thread
    for (int i = 0; i < 2000 && !(gotPost.load() && paints.load() > 0); ++i)
        QXLib::Clock::Sleep(1);
    EXPECT_TRUE(gotPost.load());
    EXPECT_GT(paints.load(), 0);
    // The UI thread keeps the focus and paints only its own windows.
    EXPECT_EQ(page.m_hWnd, ::GetFocus());
    page.messages.clear();
    Drain();
    EXPECT_EQ(0, page.Count(WM_APP + 9));
    stop = true;
    busy.Join();
    EXPECT_FALSE(::IsWindow(popup.load()));
}

TEST_F(CeMessages, PeekFiltersByWindowAndPumpLeavesTheQuitForTheOuterLoop)
{
    RecordingWnd a;
    RecordingWnd b;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop(10, 10));
    Drain();
    b.PostMessage(WM_APP + 6);
    a.PostMessage(WM_APP + 7);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, a.m_hWnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(WM_APP + 7, msg.message);
    ASSERT_TRUE(::PeekMessage(&msg, a.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_FALSE(::PeekMessage(&msg, a.m_hWnd, 0, 0, PM_REMOVE));
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_APP + 6, msg.message);

    ::PostQuitMessage(4);
    CWinThread thread;
    EXPECT_FALSE(thread.PumpMessage());
    EXPECT_EQ(4, RunLoop());
}
