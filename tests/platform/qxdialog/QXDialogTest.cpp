/*
 * Drives QXDialog pages and boxes through the test host and checks soft-key dispatch by layout and
 * shift, key-table edits and labels, button visibility, the shift timeout, page geometry per
 * screen mode, bar drawing, caption items, the splash screen, modal answers, scrolling texts and
 * bitmap caption items. SetUp writes a string table and two dialog templates under kLibrary in a
 * temporary device root and loads them. It then sets screen mode 1 and keymap layout 2 and opens a
 * full-screen view that pages use as their parent. TearDown resets the host, unloads the library
 * and restores mode and layout, because those settings are global and would leak into the next
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CeHost.h"
#include "CeLoop.h"
#include "Framebuffer.h"
#include "QXCaptionItemTitle.h"
#include "QXCaptionItemAudioInfo.h"
#include "QXDialog.h"
#include "QXKeypad.h"
#include "QXSplash.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"
#include "WindowPump.h"

using QXLib::Str;

namespace {

// Device path of the resource library. Write puts the test's files under it, and SetUp loads it
// from there.
const wchar_t* const kLibrary = L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll";

// Both layouts; position 0 of layout 2 has a hidden and a disabled row before the live one.
const QXDialog::KeyInfo kKeys[] = {
    {0, 9, 2, false, true, 5009},  {0, 8, 2, true, false, 5008}, {0, 10, 2, true, true, 5001},
    {1, 11, 2, true, true, 5002},  {2, 13, 2, true, true, 10045}, {100, 12, 2, true, true, 5003},
    {0, 20, 1, true, true, 5004},  {3, 21, 1, true, true, 5005},
};

// Page that records what its key handlers receive instead of acting on it. It installs kKeys in
// its constructor so every test sees the same table. It can also report its own destruction
// through m_deleted.
class TestPage : public QXDialog {
public:
    TestPage(UINT id, CWnd* parent, DLG_MODE mode, bool* deleted = nullptr) : QXDialog(id, parent, mode), m_deleted(deleted)
    {
        SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
    }
    ~TestPage() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    // Records the key id the framework resolved, which in the expectations is the second field of
    // a kKeys row (10 for F1 in layout 2).
    void OnSkey(KeyID key) override { keys.push_back(key); }
    void OnFire() override { ++fires; }
    void OnDigitButton(int d) override { digits.push_back(d); }
    std::vector<int> keys;
    std::vector<int> digits;
    int fires = 0;

private:
    // Set true by the destructor when not null, so a test can see that a page created with new has
    // gone.
    bool* m_deleted;
};

class QXDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No line is written for 10045, and the tests expect that key's label to be empty.
        Write(L"strings_9.txt", "5001\tMeasure\n5002\tSetup\n5003\tShifted\n5004\tFour\n5005\tBack\n5008\tOff\n5009\tHidden\n");
        // Template 200 is the page, with body static 1040. Template 111 is a popup box whose
        // buttons 1001 to 1006 the tests treat as soft-key positions 0 to 5.
        Write(L"dialogs.txt",
              "dialog\t200\t0\t18\t240\t302\tWS_CHILD|WS_VISIBLE\tPage\n"
              "control\t1040\tSTATIC\t10\t20\t100\t30\tWS_CHILD|WS_VISIBLE\tBody\n"
              "dialog\t111\t0\t200\t240\t100\tWS_POPUP\tQuery\n"
              "control\t1001\tBUTTON\t0\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n"
              "control\t1002\tBUTTON\t40\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n"
              "control\t1003\tBUTTON\t80\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n"
              "control\t1004\tBUTTON\t120\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n"
              "control\t1005\tBUTTON\t160\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n"
              "control\t1006\tBUTTON\t200\t70\t40\t20\tWS_CHILD|WS_VISIBLE|WS_TABSTOP\t\n");
        ASSERT_TRUE(QXDialog::LoadResources(kLibrary, L"frf_", 9));
        QXDialog::SetScreenMode(1);
        QXDialog::SetKeymapType(2);
        OpenView();
    }
    // The window pages are children of, as the program's view is.
    void OpenView()
    {
        int w = 0, h = 0;
        QXDialog::GetScreenDimensions(w, h);
        // Destroys any earlier view so that a test which changes screen mode can call this again
        // and get a view of the new size.
        if (view.m_hWnd)
            view.DestroyWindow();
        ASSERT_TRUE(view.CreateEx(0, WC_STATIC, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, w, h}, nullptr, 0));
    }
    void TearDown() override
    {
        Ce::ResetForTests();
        QXRes::ResourceLibrary::Instance().Unload();
        QXDialog::SetKeymapType(2);
        QXDialog::SetScreenMode(2);
    }
    void Write(const std::wstring& name, const std::string& bytes)
    {
        // Places a file inside the library's path, for example kLibrary plus "\\strings_9.txt".
        ASSERT_TRUE(root.WriteFile(Str(kLibrary) + L"\\" + name.c_str(), bytes));
    }
    static void Key(QXDialog& page, UINT vk) { QXTest::SendKeyMessage(page.m_hWnd, WM_KEYDOWN, vk); }
    static void Pump() { QXTest::PumpMessages(); }

    QXTest::TempDeviceRoot root;
    QXTest::VirtualClock clock;
    CWnd view;
};

} // namespace

TEST_F(QXDialogTest, SoftKeysRunTheKeyOfTheCurrentLayout)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    ASSERT_TRUE(page->CreateModeless());
    Key(*page, VK_F1);
    Key(*page, VK_F2);
    Key(*page, VK_F3);
    Key(*page, VK_F5); // no row there
    // F1 skips the hidden row 9 and the disabled row 8 at position 0 and runs 10. F2 runs 11 and
    // F3 runs 13, while position 4 has no row in layout 2.
    EXPECT_EQ(page->keys, (std::vector<int>{10, 11, 13}));

    page->keys.clear();
    // Shift lasts for one soft key. F1 then runs the row at position 100 (key 12), which these
    // tests use as shifted position 0, shift is released, and the next F1 runs 10 again.
    Key(*page, QXKeypad::kShift);
    EXPECT_TRUE(page->IsShiftKeyPressed());
    Key(*page, VK_F1);
    EXPECT_FALSE(page->IsShiftKeyPressed());
    Key(*page, VK_F1);
    EXPECT_EQ(page->keys, (std::vector<int>{12, 10}));

    // Layout 1 has rows only at positions 0 and 3, so F1 runs 20 and F4 runs 21.
    QXDialog::SetKeymapType(1);
    page->keys.clear();
    Key(*page, VK_F1);
    Key(*page, VK_F4);
    Key(*page, VK_F5); // layout 1 has four keys
    EXPECT_EQ(page->keys, (std::vector<int>{20, 21}));

    // A posted soft-key command runs the key of that position.
    QXDialog::SetKeymapType(2);
    page->keys.clear();
    // Command 1002 resolves to position 1, the same as F2, once the posted message is pumped.
    page->PostMessage(WM_COMMAND, 1002, 0);
    Pump();
    EXPECT_EQ(page->keys, (std::vector<int>{11}));

    // The fire key goes to OnFire and the digit key '7' to OnDigitButton(7), not to OnSkey.
    Key(*page, QXKeypad::kFire);
    Key(*page, '7');
    EXPECT_EQ(page->fires, 1);
    EXPECT_EQ(page->digits, (std::vector<int>{7}));
    // The test never deletes pages made with new; the geometry test shows that the page object
    // goes once its window does.
    page->DestroyWindow();
}

TEST_F(QXDialogTest, KeyTableChangesAndLabels)
{
    // No window is created here, because the label and table calls below work on the table alone.
    TestPage page(200, nullptr, QXDialog::DLG_MODAL);
    page.InfoMapToButtonText();
    EXPECT_EQ(page.GetButtonText(0), Str(L"Measure"));
    EXPECT_EQ(page.GetButtonText(1), Str(L"Setup"));
    EXPECT_EQ(page.GetButtonText(2), Str(L""));   // 10045: an empty key
    EXPECT_EQ(page.GetButtonText(3), Str(L""));   // no row

    // Returns the position of a key id in the current layout, so 11 gives 1, and a key found only
    // in layout 1 gives -1.
    EXPECT_EQ(page.GetKeyIndex(11), 3);
    EXPECT_EQ(page.GetKeyIndex(21), -1); // a row of the other layout only
    // Saves a copy of the table so the edits below can be undone. Restore succeeds once and then
    // fails because nothing remains saved.
    ASSERT_TRUE(page.SaveKeyInfoMap());
    EXPECT_TRUE(page.ChangeKeyInfoMap(11, QXDialog::BUTTON_VISIBLE, QXDialog::BUTTON_ENABLED, 5005));
    EXPECT_EQ(page.GetButtonText(1), Str(L"Back"));
    // Hiding 10 leaves position 0 to the disabled row 8. Its label shows, but _OnSkey(0)
    // dispatches nothing.
    page.SetFunctionVisible(10, false);
    EXPECT_EQ(page.GetButtonText(0), Str(L"Off")); // the next visible row shows; it is disabled
    page._OnSkey(0);
    EXPECT_TRUE(page.keys.empty());
    // Id 77 has no row, so the change is refused and nothing is altered.
    EXPECT_FALSE(page.ChangeKeyInfoMap(77, QXDialog::BUTTON_VISIBLE, QXDialog::BUTTON_ENABLED, 5005));
    ASSERT_TRUE(page.RestoreKeyInfoMap());
    EXPECT_EQ(page.GetButtonText(0), Str(L"Measure"));
    EXPECT_EQ(page.GetButtonText(1), Str(L"Setup"));
    EXPECT_FALSE(page.RestoreKeyInfoMap());

    // While shift is held, position 0 shows the label of the row at position 100.
    page.OnShiftKeyPressed();
    EXPECT_EQ(page.GetButtonText(0), Str(L"Shifted"));
    page.OnShiftKeyReleased(0, 0);
    EXPECT_EQ(page.GetButtonText(0), Str(L"Measure"));
}

TEST_F(QXDialogTest, ButtonsShowTheLabelsOfTheirKeys)
{
    TestPage box(111, nullptr, QXDialog::DLG_MODAL);
    ASSERT_TRUE(box.Create(111, nullptr));
    wchar_t text[32] = {};
    ::GetWindowText(::GetDlgItem(box.m_hWnd, 1001), text, 32);
    EXPECT_EQ(std::wstring(text), L"Measure");
    auto shown = [&](int id) { return (CWnd::FromHandle(::GetDlgItem(box.m_hWnd, id))->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_TRUE(shown(1002));
    // A button stays hidden when its position's row has an empty label or when there is no row.
    EXPECT_FALSE(shown(1003)); // empty key
    EXPECT_FALSE(shown(1004)); // no key
    // The new layout takes effect on the buttons only through UpdateButtons. Position 3 gains key
    // 21, and position 1 has no row in layout 1.
    QXDialog::SetKeymapType(1);
    box.UpdateButtons();
    EXPECT_TRUE(shown(1004));
    EXPECT_FALSE(shown(1002));
    box.DestroyWindow();
}

TEST_F(QXDialogTest, ShiftTimesOut)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    ASSERT_TRUE(page->CreateModeless());
    Key(*page, QXKeypad::kShift);
    EXPECT_TRUE(page->IsShiftKeyPressed());
    clock.Advance(4000);
    Pump();
    // The kick restarts the timeout. 4000 ms after the kick shift still holds, but at 5500 ms it
    // has ended, so the limit lies between those two.
    page->KickShiftTimeout();
    clock.Advance(4000);
    Pump();
    EXPECT_TRUE(page->IsShiftKeyPressed());
    clock.Advance(1500);
    Pump();
    EXPECT_FALSE(page->IsShiftKeyPressed());
    page->DestroyWindow();
}

TEST_F(QXDialogTest, PagesFillTheScreenBelowTheCaptionAndGoWithTheirWindow)
{
    // Each mode opens a new view of its own size before the page is made.
    for (int mode : {1, 2}) {
        QXDialog::SetScreenMode(mode);
        OpenView();
        int w = 0, h = 0;
        QXDialog::GetScreenDimensions(w, h);
        EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), w);
        EXPECT_EQ(QXGdi::Framebuffer::Instance().Width(), w);
        bool deleted = false;
        TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE, &deleted);
        ASSERT_TRUE(page->CreateModeless());
        RECT r;
        page->GetWindowRect(&r);
        const RECT expected = QXDialog::GetPageRect();
        EXPECT_EQ(r.top, expected.top);
        // The page starts at the top of GetPageRect and reaches the bottom of the screen across
        // its full width.
        EXPECT_EQ(r.bottom, h);
        EXPECT_EQ(r.right - r.left, w);
        RECT body;
        ::GetWindowRect(::GetDlgItem(page->m_hWnd, 1040), &body);
        // The body keeps its template width of 100 in mode 1 and is scaled by 640/240 in mode 2
        // (100 * 640 / 240 = 266).
        EXPECT_EQ(body.right - body.left, mode == 1 ? 100 : 100 * 640 / 240);
        page->DestroyWindow();
        // The flag is read only after Pump, which lets the page's teardown run after its window is
        // destroyed.
        Pump();
        EXPECT_TRUE(deleted) << "mode " << mode;
    }
    view.DestroyWindow();
    // Once the view goes, no window is left, so pages and view have all been torn down.
    EXPECT_EQ(Ce::GetWindowCount(), 0);
}

TEST_F(QXDialogTest, SoftKeyLabelsAreDrawnAlongTheBottom)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    ASSERT_TRUE(page->CreateModeless());
    page->SetCaption(L"Main menu");
    page->ShowWindow(SW_SHOW);
    Pump();
    const QXGdi::Image screen = QXGdi::Framebuffer::Instance().ToImage();
    const std::uint32_t barColour = QXGdi::ColorRefToRgb(page->GetPartColour(1));
    // Uses 320 as the mode 1 screen height. Rows from barTop + 2 to 317 and columns 2 to 57 lie
    // inside the first soft-key cell, away from its edges.
    const int barTop = 320 - QXDialog::GetSoftKeyBarHeight();
    int bar = 0, label = 0;
    for (int y = barTop + 2; y < 318; ++y)
        for (int x = 2; x < 58; ++x)
            (screen.At(x, y) == barColour ? bar : label)++;
    EXPECT_GT(bar, 100);
    EXPECT_GT(label, 10); // "Measure" in the first cell
    // The caption bar along the top carries the caption.
    int caption = 0;
    for (int y = 0; y < QXDialog::GetCaptionBarHeight(); ++y)
        for (int x = 0; x < 120; ++x)
            caption += screen.At(x, y) != barColour ? 1 : 0;
    EXPECT_GT(caption, 10);
    page->DestroyWindow();
}

TEST_F(QXDialogTest, CaptionItemsAreTickedAndFoundByClass)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    auto* title = new QXCaptionItemTitle();
    page->GetCapItems().Add(title);
    ASSERT_TRUE(page->CreateModeless());
    page->SetCaption(L"Review");
    page->TickCaptionItems();
    EXPECT_EQ(title->GetText(), Str(L"Review"));
    EXPECT_EQ(page->GetCapItems().GetItem<QXCaptionItemTitle>(), title);
    QXTest::LogCapture log;
    // Asking for a class that has no item still returns an item and logs the miss. A second
    // request returns the same object and logs again, which gives the count of 2.
    QXCaptionItemAudioInfo* missing = page->GetCapItems().GetItem<QXCaptionItemAudioInfo>();
    EXPECT_NE(missing, nullptr);
    EXPECT_EQ(page->GetCapItems().GetItem<QXCaptionItemAudioInfo>(), missing);
    EXPECT_EQ(log.Count("Couldn't find icon type"), 2);
    page->DestroyWindow();
}

TEST_F(QXDialogTest, CaptionItemsShowTheirStateOnTheFirstFrame)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    auto* title = new QXCaptionItemTitle();
    page->GetCapItems().Add(title);
    page->SetCaption(L"Menu");
    // The title already holds the caption set before creation.
    ASSERT_TRUE(page->CreateModeless()); // no tick of the caption bar's timer yet
    EXPECT_EQ(title->GetText(), Str(L"Menu"));
    page->DestroyWindow();
}

TEST_F(QXDialogTest, TheTemplatesCaptionIsShownUntilThePageSetsItsOwn)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    auto* title = new QXCaptionItemTitle();
    page->GetCapItems().Add(title);
    ASSERT_TRUE(page->CreateModeless());
    // With no caption set, the caption is the template text "Page" from dialogs.txt.
    EXPECT_EQ(page->GetCaption(), Str(L"Page"));
    page->TickCaptionItems();
    EXPECT_EQ(title->GetText(), Str(L"Page"));
    page->SetCaption(L"Own");
    page->TickCaptionItems();
    EXPECT_EQ(title->GetText(), Str(L"Own"));
    page->DestroyWindow();
}

TEST_F(QXDialogTest, APageThatDerivesItsCaptionShowsIt)
{
    class DerivedCaptionPage : public TestPage {
    public:
        using TestPage::TestPage;
        Str GetCaption() const override { return L"Derived"; }
    };
    auto* page = new DerivedCaptionPage(200, &view, QXDialog::DLG_PAGE);
    auto* title = new QXCaptionItemTitle();
    page->GetCapItems().Add(title);
    ASSERT_TRUE(page->CreateModeless());
    page->SetCaption(L"Stored");
    const QXDialog& base = *page;
    // GetCaption is virtual, so even a call through the base gives "Derived", and so does the
    // title item.
    EXPECT_EQ(base.GetCaption(), Str(L"Derived"));
    page->TickCaptionItems();
    EXPECT_EQ(title->GetText(), Str(L"Derived"));
    page->DestroyWindow();
}

// However a page sets its window text, that is its caption; a title item stands for the caption
// at the left of the bar, so the other items (the clock) keep the right edge.
TEST_F(QXDialogTest, TheWindowTextIsTheCaptionAndTheTitleStandsAtTheLeft)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    auto* title = new QXCaptionItemTitle();
    auto* clockItem = new QXCaptionItemText();
    clockItem->SetText(L"09:30");
    page->GetCapItems().Add(title);
    page->GetCapItems().Add(clockItem);
    ASSERT_TRUE(page->CreateModeless());
    // SetWindowText alone sets what GetCaption returns.
    page->SetWindowText(L"FRF Measurement");
    EXPECT_EQ(page->GetCaption(), Str(L"FRF Measurement"));
    page->ShowWindow(SW_SHOW);
    page->TickCaptionItems();
    Pump();
    EXPECT_EQ(title->GetText(), Str(L"FRF Measurement"));
    // 240 is the right edge of the mode 1 screen.
    EXPECT_EQ(clockItem->GetItemPaintArea().right, 240) << "the clock stands at the right edge";
    const QXGdi::Image screen = QXGdi::Framebuffer::Instance().ToImage();
    const std::uint32_t barColour = QXGdi::ColorRefToRgb(page->GetPartColour(1));
    int caption = 0;
    for (int y = 0; y < QXDialog::GetCaptionBarHeight(); ++y)
        for (int x = 0; x < 60; ++x)
            caption += screen.At(x, y) != barColour ? 1 : 0;
    EXPECT_GT(caption, 10) << "the caption at the left";

    // A hidden title item hides the caption (the small screen's headphone item takes its room).
    title->SetInvisible();
    // Invalidate makes the bar repaint, so the hidden title is reflected in the framebuffer.
    page->Invalidate();
    page->TickCaptionItems();
    Pump();
    const QXGdi::Image hidden = QXGdi::Framebuffer::Instance().ToImage();
    caption = 0;
    for (int y = 0; y < QXDialog::GetCaptionBarHeight(); ++y)
        for (int x = 0; x < 60; ++x)
            caption += hidden.At(x, y) != barColour ? 1 : 0;
    // With the title invisible, no pixel in the left 60 columns of the caption bar differs from
    // the bar colour.
    EXPECT_EQ(caption, 0);
    page->DestroyWindow();
}

TEST_F(QXDialogTest, SplashShowsVersionAndStatus)
{
    QXSplash::ShowSplashScreen(L"V1.0");
    QXSplash::SetStatusMsg(L"Starting");
    EXPECT_TRUE(QXSplash::IsShown());
    EXPECT_EQ(QXSplash::GetStatusMsg(), Str(L"Starting"));
    const QXGdi::Image screen = QXGdi::Framebuffer::Instance().ToImage();
    // The top-left pixel carries item colour 3.
    EXPECT_EQ(screen.At(0, 0), QXGdi::ColorRefToRgb(QXSplash::GetItemColour(3)));
    EXPECT_NE(QXSplash::GetItemColour(1), QXSplash::GetItemColour(3));
    EXPECT_EQ(QXSplash::GetItemColour(4), 0u);
    const int windows = Ce::GetWindowCount();
    QXSplash::HideSplashScreen();
    EXPECT_FALSE(QXSplash::IsShown());
    // Hiding removes exactly one window, the splash.
    EXPECT_EQ(Ce::GetWindowCount(), windows - 1);
}

namespace {
// A box that answers its second soft key with OK and the others with cancel.
class AnswerBox : public TestPage {
public:
    AnswerBox() : TestPage(111, nullptr, QXDialog::DLG_MODAL) {}
    BOOL QXOnInitDialog() override
    {
        // Posted before initialisation returns, so the modal loop delivers it. Command 1002 is
        // position 1, key 11, which calls OnOK.
        PostMessage(WM_COMMAND, 1002, 0);
        return QXDialog::QXOnInitDialog();
    }
    void OnSkey(KeyID key) override
    {
        if (key == 11)
            OnOK();
        else
            OnCancel();
    }
};
} // namespace

TEST_F(QXDialogTest, ModalBoxEndsWithItsAnswerAndStaysAlive)
{
    AnswerBox box;
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(box.m_hWnd, nullptr);
    // DoModal leaves m_hWnd null, yet the object's members stay readable.
    EXPECT_EQ(box.GetnID(), 111u); // the object lives on after its window
}

#include "QXDialogScrollStrategy.h"
#include "QXDialogScroller.h"

TEST_F(QXDialogTest, LongTextsScrollUnlessPaused)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    ASSERT_TRUE(page->CreateModeless());
    page->ShowWindow(SW_SHOW);
    QXDialogScroller scroller;
    ASSERT_TRUE(scroller.Create(page, RECT{0, 0, 60, 20}, WS_VISIBLE, L"A text much wider than its window",
                                RGB(0, 0, 0), RGB(255, 255, 255), page->GetFont()));
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            clock.Advance(QXDialogScroller::k_nScrollMs);
            Pump();
        }
    };
    // Runs three scroll periods past k_nRestSteps, by which time a text wider than 60 pixels has
    // moved.
    run(QXDialogScroller::k_nRestSteps + 3);
    EXPECT_GT(scroller.GetScrollOffset(), 0);
    const int offset = scroller.GetScrollOffset();
    // The pause is global through QXDialogScrollStrategy, and it holds the offset steady until
    // lifted.
    QXDialogScrollStrategy::PauseAllScrolling(true);
    run(3);
    EXPECT_EQ(scroller.GetScrollOffset(), offset);
    QXDialogScrollStrategy::PauseAllScrolling(false);
    run(1);
    EXPECT_GT(scroller.GetScrollOffset(), offset);

    // A short text stands still.
    scroller.SetText(L"Ok");
    run(QXDialogScroller::k_nRestSteps + 3);
    EXPECT_EQ(scroller.GetScrollOffset(), 0);
    scroller.DestroyWindow();
    page->DestroyWindow();
}

// A status line with room for several lines shows its lines (broken at its width) and stands
// still; the same text in a one-line window is one scrolling line.
TEST_F(QXDialogTest, TextsInATallWindowShowTheirLines)
{
    TestPage* page = new TestPage(200, &view, QXDialog::DLG_PAGE);
    ASSERT_TRUE(page->CreateModeless());
    page->ShowWindow(SW_SHOW);
    const wchar_t* text = L"Done: 5 averages. Save or restart.\r\nArrows: cursor  +/-: zoom\r\n4: cursor mode";
    // Builds a new scroller for each rect, runs the same steps and returns the offset reached.
    auto offsetAfterSteps = [&](const RECT& rect) {
        QXDialogScroller scroller;
        EXPECT_TRUE(scroller.Create(page, rect, WS_VISIBLE, text, RGB(0, 0, 0), RGB(255, 255, 255), page->GetFont()));
        for (int i = 0; i < QXDialogScroller::k_nRestSteps + 3; ++i) {
            clock.Advance(QXDialogScroller::k_nScrollMs);
            Pump();
        }
        const int offset = scroller.GetScrollOffset();
        scroller.DestroyWindow();
        return offset;
    };
    // A height of 60 holds the three broken lines, while 18 holds one, which then scrolls.
    EXPECT_EQ(offsetAfterSteps(RECT{0, 0, 236, 60}), 0) << "three lines fit: no ticker";
    EXPECT_GT(offsetAfterSteps(RECT{0, 0, 236, 18}), 0) << "one line: the ticker";
    page->DestroyWindow();
}

#include "QXCaptionItemBitmapFromFile.h"
#include "ResourceInstaller.h"

TEST_F(QXDialogTest, BitmapItemsTakeTheSizeOfTheirLargestBitmap)
{
    std::string error;
    // Installs the resource files to the device so that the bitmap paths below exist.
    ASSERT_TRUE(QXRes::ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error)) << error;
    QXLib::SmartPtr<QXCaptionItemBitmapFromFile> item = new QXCaptionItemBitmapFromFile();
    const wchar_t* names[] = {L"\\Internal Disk\\System\\Extensions\\SDCard.bmp", L"\\Internal Disk\\System\\Extensions\\ICP.bmp"};
    SIZE sizes[2];
    // Fills each bitmap's size, and the item takes the widest, 26, as its width.
    EXPECT_TRUE(item->InitBmpSize(2, names, sizes));
    EXPECT_EQ(sizes[0].cx, 14);
    EXPECT_EQ(sizes[1].cx, 26);
    EXPECT_EQ(item->GetWidth(), 26);
    EXPECT_EQ(item->GetHeight(), 16);
    QXTest::LogCapture log;
    // A missing file makes the call fail and logs the miss.
    EXPECT_FALSE(item->InitBmpSize(L"\\Internal Disk\\System\\Extensions\\Nothing.bmp"));
    EXPECT_TRUE(log.Contains("Caption bitmap missing"));

    CFont font;
    // For these arguments the font has height 36 and bold weight.
    ASSERT_TRUE(QXDialog::CreateDataCollFont(font, 36, 1, 0, 0));
    LOGFONTW lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 36);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}
