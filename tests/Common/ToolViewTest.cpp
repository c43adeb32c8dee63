// The page host: hand-over between pages, the old page staying when the new one fails, no
// reach to a page that is gone, the fallback view, and the backlight levels.

#include "CeBacklight.h"
#include "QXLibRegistry.h"
#include "ToolTestFixture.h"
#include "ToolView.h"

using ToolTest::FrameworkTest;
using ToolTest::TestPage;

namespace {

class HostedView : public ToolView {
public:
    // Views normally delete themselves with their window; this one lives on the test's stack.
    void PostNcDestroy() override {}
};

class ToolViewTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        LoadLibrary();
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
    }
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        FrameworkTest::TearDown();
    }
    HostedView view;
};

} // namespace

TEST_F(ToolViewTest, HandsOverAndKeepsTheOldPageWhenTheNewOneFails)
{
    auto* first = new TestPage(ToolTest::kPageTemplate, &view);
    ASSERT_TRUE(view.CreatePage(first));
    EXPECT_EQ(first, view.GetCurrentPage());
    EXPECT_TRUE(::IsWindowVisible(first->m_hWnd));

    // A page without a template fails: the first page stays current and visible.
    auto* broken = new TestPage(ToolTest::kUnknownTemplate, &view);
    QXTest::LogCapture log;
    EXPECT_FALSE(view.CreatePage(broken));
    delete broken;
    EXPECT_TRUE(log.Contains("creating page"));
    EXPECT_EQ(first, view.GetCurrentPage());
    EXPECT_TRUE(::IsWindowVisible(first->m_hWnd));

    // The hand-over as a page does it: create the next, then destroy the old window.
    auto* second = new TestPage(ToolTest::kPageTemplate, &view);
    ASSERT_TRUE(view.CreatePage(second));
    const HWND firstWindow = first->m_hWnd;
    first->DestroyWindow();
    second->SetFocus();
    Pump();
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_EQ(second, view.GetCurrentPage());

    // Once its page is gone the view answers no page, and focusing the view reaches nothing.
    second->DestroyWindow();
    Pump();
    EXPECT_EQ(nullptr, view.GetCurrentPage());
    ::SetFocus(view.m_hWnd);
    Pump();
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
}

TEST_F(ToolViewTest, FocusOnTheViewGoesToItsPage)
{
    auto* page = new TestPage(ToolTest::kPageTemplate, &view);
    ASSERT_TRUE(view.CreatePage(page));
    ::SetFocus(view.m_hWnd);
    Pump();
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == page->m_hWnd || ::IsChild(page->m_hWnd, focus));
}

TEST_F(ToolViewTest, WithoutAFrameTheFallbackViewHostsNothing)
{
    QXTest::LogCapture log;
    ToolView* fallback = ToolView::GetToolView();
    ASSERT_NE(nullptr, fallback);
    EXPECT_NE(static_cast<ToolView*>(&view), fallback);
    EXPECT_TRUE(log.Contains("AfxGetMainWnd returned NULL"));

    TestPage page(ToolTest::kPageTemplate, fallback);
    EXPECT_FALSE(fallback->CreatePage(&page));
    EXPECT_EQ(nullptr, fallback->GetCurrentPage());
}

TEST_F(ToolViewTest, BacklightLevelsAreOrderedAndWrittenBack)
{
    struct Case {
        int on, dim, expectedOn, expectedDim;
    };
    const Case cases[] = {{2, 5, 5, 2}, {5, 5, 5, 5}, {8, 3, 8, 3}};
    for (const Case& c : cases) {
        QXLib::Registry key;
        ASSERT_TRUE(key.Open(QXLib::Registry::eCurrentUser, Ce::BacklightDriver::k_szKey, QXLib::Registry::eReadWrite));
        key.SetValue(Ce::BacklightDriver::k_szOnLevel, c.on);
        key.SetValue(Ce::BacklightDriver::k_szDimLevel, c.dim);
        view.RestoreBacklight();
        int on = 0, dim = 0;
        QXLib::Registry check;
        ASSERT_TRUE(check.Open(QXLib::Registry::eCurrentUser, Ce::BacklightDriver::k_szKey, QXLib::Registry::eRead));
        EXPECT_TRUE(check.GetValue(Ce::BacklightDriver::k_szOnLevel, on));
        EXPECT_TRUE(check.GetValue(Ce::BacklightDriver::k_szDimLevel, dim));
        EXPECT_EQ(c.expectedOn, on) << c.on << "/" << c.dim;
        EXPECT_EQ(c.expectedDim, dim) << c.on << "/" << c.dim;
    }
}
