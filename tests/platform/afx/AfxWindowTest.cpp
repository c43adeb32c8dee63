// Window objects on the window manager: the handle leaves the object with its window, a page
// deletes itself only after its handler returns, key pre-translation runs from the focus up,
// and the thread's pump leaves the quit message for the outer loop.

#include "AfxTestSupport.h"
#include "CWinApp.h"

using AfxTest::RecordingWnd;

namespace {

class AfxWindows : public AfxTest::WindowTest {};

} // namespace

TEST_F(AfxWindows, ObjectsLoseTheirHandlesWithTheirWindows)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 7));
    HWND hParent = parent.m_hWnd;
    // Destroying the parent also destroys its child; both objects lose their handles but, living
    // on the stack, are not deleted.
    ASSERT_TRUE(::DestroyWindow(hParent));
    EXPECT_EQ(nullptr, parent.m_hWnd);
    EXPECT_EQ(nullptr, child.m_hWnd);
    EXPECT_FALSE(::IsWindow(hParent));
}

namespace {

// Filled in by SelfDestroying's handler and by its destructor.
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
        // The handler destroys its own window and still reads members afterwards: the window must
        // already be gone and m_hWnd null, yet the object must not have been deleted yet.
        if (message == WM_APP + 5) {
            HWND hwnd = m_hWnd;
            DestroyWindow();
            m_pOutcome->windowGoneInHandler = !::IsWindow(hwnd) && m_hWnd == nullptr;
            m_pOutcome->aliveAfterDestroy = !m_pOutcome->deleted;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Deletes the object once its window is destroyed; inside one of its own handlers the deletion
    // waits until the handler returns, otherwise it happens at once.
    void PostNcDestroy() override { delete this; }

private:
    Outcome* m_pOutcome;
};

} // namespace

TEST_F(AfxWindows, ObjectIsDeletedOnlyAfterItsHandlerReturns)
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

TEST_F(AfxWindows, ObjectDestroyedOutsideItsHandlersIsDeletedAtOnce)
{
    Outcome outcome;
    auto* w = new SelfDestroying(&outcome);
    ASSERT_TRUE(w->CreateEx(0, nullptr, L"page", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    ::DestroyWindow(w->m_hWnd);
    EXPECT_TRUE(outcome.deleted);
}

namespace {

class KeyEater : public CWnd {
public:
    UINT eat = 0;
    std::vector<std::string>* order = nullptr;
    std::string name;
    // Records every key-down in order and consumes only the key held in eat; page eats F2, and the
    // others keep the default 0.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            order->push_back(name);
        return msg->message == WM_KEYDOWN && msg->wParam == eat;
    }
};

} // namespace

TEST_F(AfxWindows, PreTranslateRunsFromTheFocusWindowUpItsParentsOnly)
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
    // The page is an owned popup, not a child of owner, so the pre-translation chain stops at the
    // page and never reaches owner.
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}, &owner, 0)); // owned popup
    ASSERT_TRUE(control.Create(nullptr, L"c", WS_VISIBLE, RECT{0, 0, 5, 5}, &page, 3));
    control.SetFocus();
    auto script = std::make_shared<AfxTest::ScriptSource>();
    script->Down(static_cast<BYTE>(VK_F1));
    script->Down(static_cast<BYTE>(VK_F2));
    Ce::SetInputSource(script);
    EXPECT_EQ(99, RunLoop());
    // F1 visits control then page, and neither eats it; F2 visits control then page, which eats
    // it; owner never appears.
    EXPECT_EQ((std::vector<std::string>{"control", "page", "control", "page"}), order);
}

TEST_F(AfxWindows, ThePumpLeavesTheQuitForTheOuterLoop)
{
    ::PostQuitMessage(4);
    CWinThread thread;
    // PumpMessage returns FALSE on WM_QUIT but leaves the quit queued, so RunLoop still receives
    // code 4.
    EXPECT_FALSE(thread.PumpMessage());
    EXPECT_EQ(4, RunLoop());
}
