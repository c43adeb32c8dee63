// Progress and busy display: progress steps, one progress dialog at a time, the power cycle,
// the busy indicator's delay, and the indicator held back while a query or progress dialog
// is open.

#include "AutoPatienceDlg.h"
#include "DialogBoxTestFixture.h"
#include "PatienceDlg.h"
#include "QXDialog.h"
#include "QueryDlg.h"
#include "ToolGlobals.h"

namespace {

constexpr UINT kEmptyText = 10045;
constexpr UINT kStartingText = 10204;

class ProbeQuery : public QueryDlg {
public:
    std::function<void()> onOpen;
    bool ToolOnInitDialog() override
    {
        const bool result = QueryDlg::ToolOnInitDialog();
        if (onOpen)
            onOpen();
        return result;
    }
};

class PatienceDlgTest : public DialogBoxTest::DialogBoxTest {
protected:
    void SetUp() override
    {
        DialogBoxTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, nullptr, 0));
        host.SetFocus();
    }
    void TearDown() override
    {
        host.DestroyWindow();
        DialogBoxTest::TearDown();
    }
    // The busy thread takes its turn and looks at the count; no time passes.
    static void LetTheBusyThreadRun() { QXTest::Settle(); }

    CWnd host;
};

} // namespace

TEST_F(PatienceDlgTest, ProgressStepsAndOneProgressDialogAtATime)
{
    PatienceDlg first;
    ASSERT_TRUE(first.Create(&host, L"Bias check", L"Checking input 1", 120));
    EXPECT_EQ(100, first.GetProgress());
    EXPECT_EQ(1, PatienceDlg::GetDialogCount());
    EXPECT_EQ(&first, PatienceDlg::GetCurrent());
    first.SetProgress(40);
    EXPECT_EQ(40, first.GetProgress());
    first.SetProgress(250);
    EXPECT_EQ(100, first.GetProgress());
    EXPECT_EQ(L"Checking input 1", Text(::GetDlgItem(first.m_hWnd, PatienceDlg::k_nTextControlId)));
    // The caption has a strip of its own above the text, and nothing stands in it.
    RECT box{}, text{};
    ::GetWindowRect(first.m_hWnd, &box);
    ::GetWindowRect(::GetDlgItem(first.m_hWnd, PatienceDlg::k_nTextControlId), &text);
    EXPECT_GE(text.top, box.top + QXDialog::GetCaptionBarHeight());

    // The next one replaces it: counted up twice, down once for the first.
    PatienceDlg second;
    ASSERT_TRUE(second.Create(&host, L"Bias check", L"Checking input 2", 0));
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_EQ(1, PatienceDlg::GetDialogCount());
    EXPECT_EQ(&second, PatienceDlg::GetCurrent());
    first.DestroyWindow(); // its owner's late clean-up does nothing more
    EXPECT_EQ(1, PatienceDlg::GetDialogCount());

    second.DestroyWindow();
    EXPECT_EQ(0, PatienceDlg::GetDialogCount());
    EXPECT_EQ(nullptr, PatienceDlg::GetCurrent());
    EXPECT_EQ(host.m_hWnd, ::GetFocus());
}

TEST_F(PatienceDlgTest, APowerCycleClosesTheProgressDialog)
{
    PatienceDlg progress;
    ASSERT_TRUE(progress.Create(&host, L"Copy", L"Copying", 10));
    ::PostMessage(progress.m_hWnd, g_nPowerCycledMsg, 2, 0);
    Pump();
    EXPECT_EQ(nullptr, progress.m_hWnd);
    EXPECT_EQ(0, PatienceDlg::GetDialogCount());
    EXPECT_EQ(nullptr, PatienceDlg::GetCurrent());
}

TEST_F(PatienceDlgTest, AnOperationShorterThanTheDelayShowsNothing)
{
    const int windows = Ce::GetWindowCount();
    {
        AutoPatienceDlg busy(&host, kStartingText, 2000);
        EXPECT_EQ(L"Starting...", busy.GetText().W());
        clock.Advance(1999);
        LetTheBusyThreadRun();
        EXPECT_FALSE(busy.IsShown());
    }
    EXPECT_EQ(windows, Ce::GetWindowCount());
    EXPECT_EQ(host.m_hWnd, ::GetFocus());
}

// Text id 0 is the animation alone, as the measuring pages ask for it: no text and no error.
// A text id the library lacks is an error.
TEST_F(PatienceDlgTest, TextIdZeroIsTheAnimationAloneAndAMissingTextIsAnError)
{
    struct Case {
        UINT textId;
        int errors;
    };
    for (const Case c : {Case{0, 0}, Case{kStartingText, 0}, Case{65000, 1}}) {
        QXTest::LogCapture log;
        AutoPatienceDlg busy(&host, c.textId, 2000);
        EXPECT_EQ(c.errors, log.Count("Busy text")) << c.textId;
        EXPECT_EQ(c.textId == kStartingText, !busy.GetText().IsEmpty()) << c.textId;
    }
}

TEST_F(PatienceDlgTest, TheBusyIndicatorShowsAfterItsDelayAndOnlyWhileNoDialogIsOpen)
{
    const int windows = Ce::GetWindowCount();
    AutoPatienceDlg busy(&host, kEmptyText, 2000);
    clock.Advance(2000);
    ASSERT_TRUE(Eventually([&] { return busy.IsShown(); }));
    EXPECT_EQ(windows + 1, Ce::GetWindowCount());
    // Without a text: the frame and 16 pixels each way.
    CBitmap frame;
    ASSERT_TRUE(frame.LoadBitmap(AutoPatienceDlg::k_nFirstFrameId));
    BITMAP info{};
    frame.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth + 16, busy.GetWindowSize().cx);
    EXPECT_EQ(info.bmHeight + 16, busy.GetWindowSize().cy);

    // Any number of open dialogs hides it, until the last one closes.
    PatienceDlg::IncDialogCount();
    PatienceDlg::IncDialogCount();
    EXPECT_TRUE(Eventually([&] { return !busy.IsShown(); }));
    PatienceDlg::DecDialogCount();
    LetTheBusyThreadRun();
    EXPECT_FALSE(busy.IsShown());
    PatienceDlg::DecDialogCount();
    EXPECT_TRUE(Eventually([&] { return busy.IsShown(); }));

    // A message box during the operation.
    bool hiddenWhileOpen = false;
    ProbeQuery query;
    query.onOpen = [&] { hiddenWhileOpen = Eventually([&] { return !busy.IsShown(); }); };
    script->Key(VK_F6);
    EXPECT_EQ(IDOK, query.DoAfxMsgBox(L"The card is almost full.", MB_OK, 0));
    EXPECT_TRUE(hiddenWhileOpen);
    EXPECT_TRUE(Eventually([&] { return busy.IsShown(); }));

    // A progress dialog during the operation.
    PatienceDlg progress;
    ASSERT_TRUE(progress.Create(&host, L"Copy", L"Copying", 0));
    EXPECT_TRUE(Eventually([&] { return !busy.IsShown(); }));
    progress.DestroyWindow();
    EXPECT_TRUE(Eventually([&] { return busy.IsShown(); }));

    busy.StopAndRestoreFocus();
    EXPECT_FALSE(busy.IsShown());
    EXPECT_FALSE(busy.IsThreadRunning());
    EXPECT_EQ(windows, Ce::GetWindowCount());
    EXPECT_EQ(host.m_hWnd, ::GetFocus());
}
