// The page base: typed codes, numeric entry turning two keys into backspace and enter, arrow
// release notifications, brightness steps, the refresh after a power cycle, and the setup
// page's soft-key question.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CeInput.h"
#include "CeWindowDC.h"
#include "DCSaver.h"
#include "QXKeypad.h"
#include "ToolGlobals.h"
#include "ToolSetupDialog.h"
#include "ToolTestFixture.h"

using ToolTest::FrameworkTest;
using ToolTest::TestPage;

namespace {

class SetupPage : public ToolSetupDialog {
public:
    SetupPage(UINT id, CWnd* parent) : ToolSetupDialog(id, parent, DLG_PAGE)
    {
        SetKeyInfoMap(static_cast<int>(std::size(ToolTest::kKeys)), ToolTest::kKeys);
    }
    void OnSkey(KeyID) override {}
};

class ToolDialogTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        page = new TestPage(ToolTest::kPageTemplate, &host);
        ASSERT_TRUE(page->CreateModeless());
        page->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        if (page->m_hWnd)
            page->DestroyWindow();
        host.DestroyWindow();
        FrameworkTest::TearDown();
    }
    void Press(UINT vk)
    {
        Key(::GetFocus(), WM_KEYDOWN, vk);
        Key(::GetFocus(), WM_KEYUP, vk);
        Pump();
    }
    CWnd host;
    TestPage* page = nullptr;
};

} // namespace

TEST_F(ToolDialogTest, TypedCodesStartWithPlusMinusAndEndWhenAccepted)
{
    Press('1'); // no code is being typed yet
    EXPECT_TRUE(page->codes.empty());

    page->acceptCode = 123;
    Press(QXKeypad::kPlusMinus);
    Press('1');
    Press('2');
    Press('3');
    Press('4'); // accepted at 123: idle again
    EXPECT_EQ((std::vector<std::int32_t>{1, 12, 123}), page->codes);
    EXPECT_EQ(-1, page->GetTypedCode());

    // A code that wraps negative takes no further digits.
    page->codes.clear();
    Press(QXKeypad::kPlusMinus);
    for (int i = 0; i < 14; ++i)
        Press('9');
    // 9 .. 999999999, then wrapped values; the twelfth is the first negative one.
    ASSERT_EQ(12u, page->codes.size());
    EXPECT_EQ(999999999, page->codes[8]);
    EXPECT_EQ(1410065407, page->codes[9]);
    EXPECT_GE(page->codes[10], 0);
    EXPECT_LT(page->codes[11], 0);
    Press(QXKeypad::kPlusMinus);
    EXPECT_EQ(0, page->GetTypedCode());
}

TEST_F(ToolDialogTest, NumericEntryTurnsItsKeysIntoBackspaceAndEnter)
{
    Press(VK_F5); // a soft key while numeric entry is off
    EXPECT_EQ((std::vector<int>{7}), page->keys);

    page->StartNumericEntry();
    page->keysDown.clear();
    Press(VK_F5);
    Press(VK_F6);
    EXPECT_EQ((std::vector<int>{7}), page->keys); // swallowed
    // The synthesised presses came back through the input queue.
    EXPECT_EQ((std::vector<UINT>{VK_F5, VK_BACK, VK_F6, VK_RETURN}), page->keysDown);
    page->StopNumericEntry();
}

TEST_F(ToolDialogTest, ArrowReleaseArrivesThroughThePostedMessage)
{
    Key(::GetFocus(), WM_KEYUP, VK_LEFT);
    EXPECT_TRUE(page->released.empty()); // swallowed and posted
    Pump();
    Key(::GetFocus(), WM_KEYUP, VK_DOWN);
    Key(::GetFocus(), WM_KEYUP, VK_RIGHT);
    Pump();
    EXPECT_EQ((std::vector<UINT>{VK_LEFT, VK_DOWN}), page->released);
}

TEST_F(ToolDialogTest, BrightnessStepsStayWithinTheRange)
{
    struct Case {
        int start;
        bool up;
        int expected;
    };
    const Case cases[] = {{5, false, 0}, {15, false, 5}, {10, false, 0}, {95, true, 100}, {100, true, 100}, {0, true, 10}};
    for (const Case& c : cases) {
        QXLib::Plat::Instance()->SetBrightness(c.start);
        if (c.up)
            page->IncreaseBrightness();
        else
            page->DecreaseBrightness();
        EXPECT_EQ(c.expected, QXLib::Plat::Instance()->GetBrightness()) << c.start << (c.up ? " up" : " down");
    }
}

TEST_F(ToolDialogTest, PowerCycleRefreshesTheInterfaceAndSurvivesAFailingPage)
{
    ::PostMessage(page->m_hWnd, g_nPowerCycledMsg, 2, 0);
    Pump();
    EXPECT_EQ(1, page->powerCycles);
    EXPECT_EQ((std::vector<std::string>{"RestoreSetup", "ApplySetup", "StartDsp"}), DataAcquisition::Simulated().GetCalls());

    // Without the interface nothing reaches it; a page that throws is logged and counted.
    DataAcquisition::Simulated().ResetForTests();
    DataAcquisitionIfc::SetAvailable(false);
    ::PostMessage(page->m_hWnd, g_nPowerCycledMsg, 2, 0);
    Pump();
    EXPECT_TRUE(DataAcquisition::Simulated().GetCalls().empty());
    EXPECT_EQ(0, DataAcquisition::Simulated().GetCalibration()->GetLoadCount());
    page->throwOnPowerCycle = true;
    ::PostMessage(page->m_hWnd, g_nPowerCycledMsg, 2, 0);
    Pump();
    EXPECT_EQ(3, page->powerCycles);
    EXPECT_TRUE(DataAcquisition::Simulated().GetCalls().empty());
    EXPECT_EQ(1, QXLib::Exception::GetCount());
    EXPECT_TRUE(::IsWindow(page->m_hWnd));
}

TEST_F(ToolDialogTest, SetupPageKnowsTheFunctionKeyOfItsSoftKeys)
{
    auto* setup = new SetupPage(ToolTest::kPageTemplate, &host);
    ASSERT_TRUE(setup->CreateModeless());
    EXPECT_TRUE(setup->IsZeroKeyShift());
    EXPECT_TRUE(setup->IsSoftKey(VK_F5, 7)); // position 4
    EXPECT_FALSE(setup->IsSoftKey(VK_F6, 7));

    QXTest::LogCapture log;
    EXPECT_FALSE(setup->IsSoftKey(VK_F1, 99)); // no row
    EXPECT_FALSE(setup->IsSoftKey(0, 99));      // cached as no key, never a match
    EXPECT_EQ(1, log.Count("Invalid eKey: -1"));

    // Key 7 has no row in the four-key layout.
    QXDialog::SetKeymapType(1);
    EXPECT_EQ(-1, setup->GetKeyPosition(7));
    EXPECT_EQ(0, setup->GetKeyPosition(5));
    QXDialog::SetKeymapType(2);
    EXPECT_EQ(0u, ToolSetupDialog::PositionToFunctionKey(6));
    setup->DestroyWindow();
}

TEST_F(ToolDialogTest, DCSaverRestoresTheContextItChanged)
{
    CClientDC dc(page);
    const COLORREF before = dc.GetTextColor();
    {
        DCSaver saver(&dc);
        dc.SetTextColor(RGB(1, 2, 3));
        EXPECT_EQ(RGB(1, 2, 3), dc.GetTextColor());
    }
    EXPECT_EQ(before, dc.GetTextColor());
    DCSaver nothing(nullptr); // no context: nothing to save or restore
}

TEST_F(ToolDialogTest, ScreenDumpTakesTheFirstFreeNameOnTheChosenStorage)
{
    WriteLibrary("strings_9.txt", "10099\tCancel\n10201\tSD\n10276\tDump\n10278\tInternal\n10279\tNo dump\n"
                                  "10280\tSaved %s\n10281\tCard\n10292\tWhere?\n");
    LoadLibrary();
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(root.WriteFile(QXLib::FmtStr(L"\\Internal Disk\\dump%d.bmp", n), "old"));

    // Neither card: the internal disk is the default; fire takes it, then closes the report.
    auto script = std::make_shared<ToolTest::KeyScript>();
    script->Key(QXKeypad::kFire);
    script->Key(QXKeypad::kFire);
    Ce::SetInputSource(script);
    QXTest::LogCapture log;
    page->PrintScreen();
    EXPECT_TRUE(log.Contains("Selected Internal for bitmap dump"));
    const std::string dump = root.ReadFile(L"\\Internal Disk\\dump4.bmp");
    ASSERT_GE(dump.size(), 26u);
    EXPECT_EQ("BM", dump.substr(0, 2));
    // The whole screen, caption bar included, not only the page below it.
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, dump.data() + 18, 4);
    std::memcpy(&height, dump.data() + 22, 4);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), std::abs(height));
    EXPECT_EQ("old", root.ReadFile(L"\\Internal Disk\\dump3.bmp"));

    // Escape cancels the question: nothing is written.
    auto cancel = std::make_shared<ToolTest::KeyScript>();
    cancel->Key(QXKeypad::kEscape);
    Ce::SetInputSource(cancel);
    page->PrintScreen();
    Pump();
    EXPECT_TRUE(log.Contains("Printing cancelled by user"));
    EXPECT_FALSE(std::filesystem::exists(root.HostPath(L"\\Internal Disk\\dump5.bmp")));
}

TEST_F(ToolDialogTest, NoDumpNameIsLeftAfter998Files)
{
    for (int n = 1; n <= ToolDialog::k_nMaxDumpFiles; ++n)
        ASSERT_TRUE(root.WriteFile(QXLib::FmtStr(L"\\Internal Disk\\dump%d.bmp", n), ""));
    QXLib::Str name;
    EXPECT_FALSE(page->GetDumpFileName(L"\\Internal Disk", name));
    ASSERT_TRUE(std::filesystem::remove(root.HostPath(L"\\Internal Disk\\dump998.bmp")));
    EXPECT_TRUE(page->GetDumpFileName(L"\\Internal Disk", name));
    EXPECT_EQ(QXLib::Str(L"\\Internal Disk\\dump998.bmp"), name);
}
