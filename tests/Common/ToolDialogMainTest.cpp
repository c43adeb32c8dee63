// The main menu page base: its item list built from the program and setups folders, the fire
// key and the start with its ICP question, the service codes, the translated names of
// predefined setups and the launch message of an off-route start.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CeDataExchange.h"
#include "CeHost.h"
#include "CeInput.h"
#include "CeLoop.h"
#include "Gdi.h"
#include "QXCommonSetup.h"
#include "QXDialog.h"
#include "QXFileMgr.h"
#include "QXKeypad.h"
#include "QXLibSingleton.h"
#include "QXSetupManager.h"
#include "QueryAnswerer.h"
#include "QueryDlg.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"
#include "ToolDialogMain.h"
#include "DataAcquisition.h"
#include "QXLibPlat.h"
#include "ToolGlobals.h"
#include "WindowPump.h"

using QXLib::Str;

namespace {

// Write() stores each resource text file under this path plus a backslash and the file name, so
// LoadResources in Open() finds the strings and dialogs written by SetUp.
const wchar_t* const kLibrary = L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll";
// Folder of the fixed items' icons: SetUp writes the LastMeas and NewMeas pairs here and leaves
// out any Review pair.
const wchar_t* const kExtensions = L"\\Internal Disk\\System\\Extensions\\";
// The last-measurement and new-measurement setups resolve to this folder plus their name and
// ".csv", e.g. "FRF" becomes "...\\FRF\\FRF.csv".
const wchar_t* const kProgramFolder = L"\\Internal Disk\\System\\Extensions\\FRF\\";
// Stored setups and their icons are written here, and a stored setup's path is this folder plus
// its full file name.
const wchar_t* const kSetups = L"\\Internal Disk\\System\\Extensions\\FRF\\Setups\\";
// Must match the "dialog 301" record in kDialogs; kListId must match its "control 1503" record,
// which DoDataExchange binds.
constexpr UINT kPageId = 301;
constexpr int kListId = 1503;

// One "id<TAB>text" record per line; the captions the tests expect for the three fixed items come
// from this table.
const char* const kStrings =
    "10084\tYes\n10085\tNo\n10086\tOK\n10099\tCancel\n10243\tStart anyway?\n"
    "10400\tLast Meas.\n10401\tNew Meas.\n10402\tReview\n";

// One record per line: a dialog header followed by its controls. Template 301 is the page, holding
// the list; template 111 is a popup with one static and six buttons.
const char* const kDialogs =
    "dialog\t301\t0\t18\t240\t302\tWS_CHILD|WS_VISIBLE\tMenu\n"
    "control\t1503\tSysListView32\t2\t3\t236\t255\tWS_CHILD|WS_VISIBLE|WS_TABSTOP|0x000C\t\n"
    "dialog\t111\t0\t200\t240\t100\tWS_POPUP\t\n"
    "control\t1036\tSTATIC\t4\t4\t232\t60\tWS_VISIBLE|SS_NOPREFIX\t\n"
    "control\t1001\tBUTTON\t0\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n"
    "control\t1002\tBUTTON\t40\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n"
    "control\t1003\tBUTTON\t80\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n"
    "control\t1004\tBUTTON\t120\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n"
    "control\t1005\tBUTTON\t160\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n"
    "control\t1006\tBUTTON\t200\t70\t40\t24\tWS_VISIBLE|WS_TABSTOP\t\n";

// What the program's actions were asked to do; outlives the page, which deletes itself.
struct Calls {
    // One entry per DoSetup, DoStart or OnReview call, in call order, as "setup path|text", "start
    // path" or "review".
    std::vector<std::string> actions;
    // Every index passed to OnItemChanged, in order, repeats included.
    std::vector<int> changes;
};

// Gives the base page the FRF naming rules it builds its list from and records the actions it asks
// for into Calls instead of carrying them out.
class TestMainPage : public ToolDialogMain {
public:
    // Holds Calls by reference, so the fixture's Calls must outlive the page, which deletes
    // itself.
    TestMainPage(CWnd* parent, Calls& calls) : ToolDialogMain(kPageId, parent), m_calls(calls) {}
    void DoDataExchange(CDataExchange* dx) override
    {
        ToolDialogMain::DoDataExchange(dx);
        // Binds control kListId to the base's item list after the base exchange, so GetItemList()
        // works on the list from the template.
        DDX_Control(dx, kListId, m_itemList);
    }
    // Soft keys do nothing here, so only keys the base handles itself (fire, plus-minus codes,
    // shift) have effects.
    void OnSkey(KeyID) override {}
    // Prefix and extension select the stored setups: "FRF_Pump.csv" is listed as "Pump", while
    // "FRF_Notes.txt" is passed over.
    Str GetSetupPrefix() override { return L"FRF_"; }
    Str GetSetupExtension() override { return L".csv"; }
    Str GetLastMeasName() override { return L"FRF_LastMeast"; }
    Str GetDefaultSetupName() override { return L"FRF"; }
    // An empty review name: the review item's GetItemName is an empty string.
    Str GetReviewName() override { return L""; }
    // Joins path and caption with '|' so one string checks both arguments.
    void DoSetup(const Str& path, const Str& text) override { m_calls.actions.push_back("setup " + (path + L"|" + text).ToUtf8()); }
    void DoStart(const Str& path) override { m_calls.actions.push_back("start " + path.ToUtf8()); }
    void OnReview() override { m_calls.actions.push_back("review"); }
    void OnItemChanged(int item) override { m_calls.changes.push_back(item); }
    // Appends every entry of biasInputs and returns true even when biasInputs is empty; the last
    // test shows that empty case leaves shift+2 as an ordinary digit.
    bool GetBiasCheckInputs(const Str&, QXLib::Array<DlgBiasCheck::InputCfg>& inputs) override
    {
        for (const auto& in : biasInputs)
            inputs.Append(in);
        return true;
    }
    std::vector<DlgBiasCheck::InputCfg> biasInputs;

private:
    Calls& m_calls;
};

// Answers the bias check with its first soft key once its rows are shown.
class BiasCheckAnswerer : public Ce::InputSource {
public:
    // Once per bias-check window, and only after its list has rows, queues two press-release pairs
    // of the key kSoftKey1 + 5, then hands them out one event per call.
    bool Poll(Ce::InputEvent& event) override
    {
        auto* check = dynamic_cast<DlgBiasCheck*>(QueryDlg::GetCurrent());
        // m_answered stops a second batch for the same window while it is still closing; the row
        // check waits until the check has filled its list.
        if (m_pending.empty() && check && check->m_hWnd && check->m_hWnd != m_answered && check->GetList().m_hWnd &&
            check->GetList().GetItemCount() > 0) {
            m_answered = check->m_hWnd;
            // Captured when the answer is queued; the last test expects two rows from its two
            // biasInputs.
            rows = check->GetList().GetItemCount();
            for (BYTE vk : {static_cast<BYTE>(QXKeypad::kSoftKey1 + 5), static_cast<BYTE>(QXKeypad::kSoftKey1 + 5)}) {
                m_pending.push_back(Ce::InputEvent{vk, true, 0, 0});
                m_pending.push_back(Ce::InputEvent{vk, false, 0, 0});
            }
        }
        // Returning false tells the input loop there is nothing to deliver on this poll.
        if (m_pending.empty())
            return false;
        event = m_pending.front();
        m_pending.pop_front();
        return true;
    }
    void Idle(std::uint32_t, const std::function<bool()>&) override {}
    int rows = 0;

private:
    HWND m_answered = nullptr;
    std::deque<Ce::InputEvent> m_pending;
};

// Each test writes its setups first and then calls Open(), because the list is filled while the
// page initialises; SetUp only prepares shared state, resources and a screen-sized parent.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Singletons and Ce state are reset before anything else, so settings such as the ICP mode
        // or locale from an earlier test do not carry over.
        QXLib::SingletonManager::Instance()->Reset();
        Ce::ResetForTests();
        Ce::SetUiThread();
        ToolDialogMainSetupItemList::ResetTranslationTable();
        QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
        // Screen mode 1 gives one image list shared by normal and small icons;
        // LargeIconsInScreenModeTwo switches to mode 2 before Open().
        QXDialog::SetScreenMode(1);
        QXDialog::SetKeymapType(2);
        // Language 9 is Open()'s default, so this file supplies the texts unless a test loads
        // another language.
        Write(L"strings_9.txt", kStrings);
        Write(L"dialogs.txt", kDialogs);
        // Writes LastMeasLargeIcon.bmp (48 px) and LastMeasSmallIcon.bmp (32 px), and likewise for
        // NewMeas.
        WriteIcons(kExtensions, L"LastMeas");
        WriteIcons(kExtensions, L"NewMeas");
        // The review item's icons are missing: the item is listed all the same.
        int w = 0;
        int h = 0;
        QXDialog::GetScreenDimensions(w, h);
        ASSERT_TRUE(view.CreateEx(0, WC_STATIC, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, w, h}, nullptr, 0));
    }
    void TearDown() override
    {
        // The page deletes itself with its window, so the saved handle is checked before calling
        // through the pointer.
        if (page && ::IsWindow(pageWindow))
            page->DestroyWindow();
        // Cleared before the Ce reset so no answerer from one test feeds input into the next.
        Ce::SetInputSource(nullptr);
        Ce::ResetForTests();
        QXRes::ResourceLibrary::Instance().Unload();
        // Static state that tests change (the translation table, the memory-usage switch toggled
        // by the service code) is reset here as well as in SetUp.
        ToolDialogMainSetupItemList::ResetTranslationTable();
        ToolDialog::DisableMemUsage();
        QXLib::SingletonManager::Instance()->Reset();
    }
    void Write(const std::wstring& name, const std::string& bytes)
    {
        ASSERT_TRUE(root.WriteFile(Str(kLibrary) + L"\\" + name.c_str(), bytes));
    }
    void WriteBitmap(const Str& path, int size)
    {
        // The host-side parent folders are created first, since setup folders such as kSetups do
        // not exist yet.
        std::filesystem::create_directories(root.HostPath(path).parent_path());
        HBITMAP bitmap = QXGdi::CreateBitmapFromImage(QXGdi::Image(size, size, 0x00336699));
        ASSERT_TRUE(QXGdi::SaveBitmapFile(bitmap, root.HostPath(path).string()));
        ::DeleteObject(bitmap);
    }
    void WriteIcons(const Str& folder, const Str& stem)
    {
        // Icons are named by stem: a setup "FRF_Pump.csv" needs the stem "Pump", and "$01
        // FRF_Fan.csv" needs "$01 Fan", with the prefix kept and "FRF_" dropped.
        WriteBitmap(folder + stem + L"LargeIcon.bmp", 48);
        WriteBitmap(folder + stem + L"SmallIcon.bmp", 32);
    }
    // Only the file name matters to the list; the content is never checked.
    void WriteSetup(const Str& name) { ASSERT_TRUE(root.WriteFile(Str(kSetups) + name, "setup\n")); }
    // Loads strings_<language>.txt, creates the page, and pumps so its initialisation runs, which
    // fills the list and reports item 0.
    void Open(int language = 9)
    {
        ASSERT_TRUE(QXDialog::LoadResources(kLibrary, L"frf_", language));
        page = new TestMainPage(&view, calls);
        ASSERT_TRUE(page->CreateModeless());
        pageWindow = page->m_hWnd;
        Pump();
    }
    ToolDialogMainSetupItemList& List() { return page->GetItemList(); }
    std::vector<Str> Texts()
    {
        std::vector<Str> texts;
        for (int i = 0; i < List().GetItemCount(); ++i)
            texts.push_back(List().GetItemText(i));
        return texts;
    }
    // Each call is reported through OnItemChanged, adding one entry to calls.changes.
    void Select(int item) { List().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // Sends down and up synchronously to the list unless another target is given, then pumps
    // whatever the handlers posted.
    void Key(UINT vk, HWND target = nullptr)
    {
        const HWND hwnd = target ? target : List().m_hWnd;
        QXTest::SendKeyMessage(hwnd, WM_KEYDOWN, vk);
        QXTest::SendKeyMessage(hwnd, WM_KEYUP, vk);
        Pump();
    }
    // A code starts with plus-minus, and each character is sent as its virtual key, since '0'..'9'
    // equal VK codes.
    void TypeCode(const std::string& digits)
    {
        Key(QXKeypad::kPlusMinus);
        for (char d : digits)
            Key(static_cast<UINT>(d));
    }
    static void Pump() { QXTest::PumpMessages(); }

    QXTest::TempDeviceRoot root;
    QXTest::VirtualClock clock;
    CWnd view;
    Calls calls;
    TestMainPage* page = nullptr;
    // Kept apart from page, since the page object is gone once its window is destroyed.
    HWND pageWindow = nullptr;
};

// The expected order places stored setups between Last Meas. and New Meas.; here "Fan" precedes
// "Pump". Captions lose the prefix, "$01 " prefix and extension, while names keep "$01 " and
// "FRF_".
TEST_F(MainMenuTest, StoredSetupsWithIconsSitBetweenTheFixedItems)
{
    WriteSetup(L"FRF_Pump.csv");
    WriteSetup(L"$01 FRF_Fan.csv");
    WriteSetup(L"FRF_Bare.csv"); // no icon files: not listed
    WriteSetup(L"FRF_Notes.txt"); // another extension
    WriteIcons(kSetups, L"Pump");
    WriteIcons(kSetups, L"$01 Fan");
    Open();

    EXPECT_EQ(Texts(), (std::vector<Str>{L"Last Meas.", L"Fan", L"Pump", L"New Meas.", L"Review"}));
    const std::vector<MainSetupItemType> types{eMainSetupItemLastMeas, eMainSetupItemStoredSetup, eMainSetupItemStoredSetup,
                                               eMainSetupItemNewMeas, eMainSetupItemReview};
    const std::vector<Str> names{L"FRF_LastMeast", L"$01 FRF_Fan", L"FRF_Pump", L"FRF", L""};
    // The image index equals the position, so every item, including the icon-less Review, gets
    // exactly one image: five in all.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(List().GetItemType(i), types[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(List().GetItemName(i), names[static_cast<std::size_t>(i)]) << i;
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(List().GetItem(&item));
        EXPECT_EQ(item.iImage, i);
    }
    // An index past the end or below zero gives eMainSetupItemNone and an empty name.
    EXPECT_EQ(List().GetItemType(5), eMainSetupItemNone);
    EXPECT_EQ(List().GetItemName(-1), Str());
    ASSERT_NE(List().GetImageList(LVSIL_NORMAL), nullptr);
    EXPECT_EQ(List().GetImageList(LVSIL_NORMAL)->GetImageCount(), 5);
    EXPECT_EQ(List().GetImageList(LVSIL_SMALL), List().GetImageList(LVSIL_NORMAL)); // small icons in screen mode 1

    // The first item is selected, focused, reported and the page's default control.
    EXPECT_EQ(List().GetSelectedIndex(), 0);
    EXPECT_EQ(List().GetItemState(0, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(::GetFocus(), List().m_hWnd);
    // Exactly one report, for item 0, during initialisation.
    EXPECT_EQ(calls.changes, (std::vector<int>{0}));
}

// Three items without setups: only the fixed ones. Calling FillList again rebuilds both the items
// and the images: 4 of each, nothing kept from before.
TEST_F(MainMenuTest, EveryInitialisationBuildsTheListAgain)
{
    Open();
    EXPECT_EQ(List().GetItemCount(), 3);
    WriteSetup(L"FRF_Pump.csv");
    WriteIcons(kSetups, L"Pump");
    List().FillList(L"FRF_", L".csv", L"FRF_LastMeast", L"FRF", L"");
    EXPECT_EQ(Texts(), (std::vector<Str>{L"Last Meas.", L"Pump", L"New Meas.", L"Review"}));
    EXPECT_EQ(List().GetItemName(1), Str(L"FRF_Pump"));
    EXPECT_EQ(List().GetImageList(LVSIL_NORMAL)->GetImageCount(), 4);
}

TEST_F(MainMenuTest, LargeIconsInScreenModeTwo)
{
    QXDialog::SetScreenMode(2);
    Open();
    ASSERT_NE(List().GetImageList(LVSIL_NORMAL), nullptr);
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(List().GetImageList(LVSIL_NORMAL)->GetSafeHandle(), &cx, &cy));
    // The normal list takes the 48 px large icons and the small list the 32 px ones written by
    // WriteIcons.
    EXPECT_EQ(cx, 48);
    ASSERT_TRUE(::ImageList_GetIconSize(List().GetImageList(LVSIL_SMALL)->GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(cx, 32);
}

// Fire on the last-measurement or new-measurement item sets up its kProgramFolder file, on a
// stored setup its own file in kSetups, and on the review item calls OnReview.
TEST_F(MainMenuTest, FireSetsUpTheSelectedItemOrOpensTheReview)
{
    WriteSetup(L"$01 FRF_Fan.csv");
    WriteIcons(kSetups, L"$01 Fan");
    Open();
    Key(VK_RIGHT); // arrow keys reach the list
    EXPECT_EQ(List().GetSelectedIndex(), 1);

    const Str setups(kSetups);
    const Str program(kProgramFolder);
    const std::vector<std::string> expected{
        "setup " + (program + L"FRF_LastMeast.csv|Last Meas.").ToUtf8(),
        "setup " + (setups + L"$01 FRF_Fan.csv|Fan").ToUtf8(),
        "setup " + (program + L"FRF.csv|New Meas.").ToUtf8(),
        "review",
    };
    for (int i = 0; i < 4; ++i) {
        Select(i);
        calls.actions.clear();
        Key(QXKeypad::kFire);
        EXPECT_EQ(calls.actions, (std::vector<std::string>{expected[static_cast<std::size_t>(i)]})) << i;
    }
    Str path;
    // Item 3, the review item, is selected last, so this returns false and leaves path empty.
    EXPECT_FALSE(page->GetSelectedSetupPath(path)); // the review item has no setup
    EXPECT_EQ(path, Str());
    // Trace: 0 from Open, 1 from VK_RIGHT, then 0, 1, 2 and 3 from the four Select calls.
    EXPECT_EQ(calls.changes, (std::vector<int>{0, 1, 0, 1, 2, 3}));
}

// The ICP mode is left at its default here, and asked counts the questions shown: none. Item 0 is
// selected from Open.
TEST_F(MainMenuTest, StartWithAutomaticIcpAsksNothing)
{
    Open();
    auto answerer = std::make_shared<QueryAnswerer>(QueryDlg::eKeyNo);
    Ce::SetInputSource(answerer);
    page->StartSelected();
    EXPECT_EQ(answerer->asked, 0);
    EXPECT_EQ(calls.actions, (std::vector<std::string>{"start " + (Str(kProgramFolder) + L"FRF_LastMeast.csv").ToUtf8()}));
}

// With ICP off every start asks first: No cancels and logs, and Yes starts the selected item.
TEST_F(MainMenuTest, StartWithIcpOffAsksFirst)
{
    Open();
    QXCommonSetup::Instance()->SetIcpMode(QXCommonSetup::eIcpOff);
    auto no = std::make_shared<QueryAnswerer>(QueryDlg::eKeyNo);
    Ce::SetInputSource(no);
    QXTest::LogCapture log;
    page->StartSelected();
    EXPECT_EQ(no->asked, 1);
    EXPECT_TRUE(calls.actions.empty());
    EXPECT_TRUE(log.Contains("Start cancelled by user (non-auto ICP)"));

    auto yes = std::make_shared<QueryAnswerer>(QueryDlg::eKeyYes);
    Ce::SetInputSource(yes);
    Select(1); // the new measurement
    page->StartSelected();
    EXPECT_EQ(yes->asked, 1);
    EXPECT_EQ(calls.actions, (std::vector<std::string>{"start " + (Str(kProgramFolder) + L"FRF.csv").ToUtf8()}));

    // The review item has no setup to start.
    calls.actions.clear();
    Select(2);
    page->StartSelected();
    // The question is still asked for the review item (asked reaches 2), but nothing is started
    // afterwards.
    EXPECT_EQ(yes->asked, 2);
    EXPECT_TRUE(calls.actions.empty());

    // A power cycle that closes the question is no Yes: nothing starts.
    auto powerCycle = std::make_shared<QueryAnswerer>(QueryAnswerer::kPowerCycle);
    Ce::SetInputSource(powerCycle);
    Select(1);
    page->StartSelected();
    EXPECT_EQ(powerCycle->asked, 1);
    EXPECT_TRUE(calls.actions.empty());
}

// Each ICP code is confirmed with one OK answer and then closes (typed code -1), so three codes
// ask three questions.
TEST_F(MainMenuTest, ServiceCodesSwitchTheIcpModeAndTheMemoryUsage)
{
    Open();
    auto ok = std::make_shared<QueryAnswerer>(QueryDlg::eKeyOk);
    Ce::SetInputSource(ok);
    struct Case {
        const char* code;
        QXCommonSetup::IcpMode mode;
    };
    for (const Case& c : {Case{"581902", QXCommonSetup::eIcpOff}, Case{"30519", QXCommonSetup::eIcpOn},
                          Case{"9053617", QXCommonSetup::eIcpAutomatic}}) {
        TypeCode(c.code);
        EXPECT_EQ(QXCommonSetup::Instance()->GetIcpMode(), c.mode) << c.code;
        EXPECT_EQ(page->GetTypedCode(), -1) << c.code; // the code is done
    }
    EXPECT_EQ(ok->asked, 3);

    // The memory-usage code toggles each time it is completed and stays open.
    TypeCode("71844");
    EXPECT_TRUE(ToolDialog::IsMemUsageEnabled());
    EXPECT_EQ(page->GetTypedCode(), 71844);
    Key('5');
    EXPECT_EQ(page->GetTypedCode(), 718445);
    TypeCode("71844");
    EXPECT_FALSE(ToolDialog::IsMemUsageEnabled());
    EXPECT_EQ(ok->asked, 5);

    // Any other code is not one of ours.
    EXPECT_FALSE(page->ProcessKeyCode(1234));
}

// The posted launch message selects item 0, giving one change report, and sets it up the same way
// fire does.
TEST_F(MainMenuTest, LaunchMessageStartsTheLastMeasurementItem)
{
    Open();
    calls.changes.clear();
    page->PostMessage(ToolDialogMain::eMSG_LAUNCH_LAST_MEAS, 0, 0);
    Pump();
    EXPECT_EQ(calls.changes, (std::vector<int>{0}));
    EXPECT_EQ(calls.actions, (std::vector<std::string>{"setup " + (Str(kProgramFolder) + L"FRF_LastMeast.csv|Last Meas.").ToUtf8()}));
}

TEST_F(MainMenuTest, LaunchMessageStartsNothingButTheLastMeasurement)
{
    Open();
    // After deleting item 0, the new measurement is at index 0, and the launch refuses it with a
    // log line.
    ASSERT_TRUE(List().DeleteItem(0)); // the new measurement comes first now
    Select(0);
    QXTest::LogCapture log;
    page->PostMessage(ToolDialogMain::eMSG_LAUNCH_LAST_MEAS, 0, 0);
    Pump();
    EXPECT_TRUE(calls.actions.empty());
    EXPECT_TRUE(log.Contains("No last measurement to launch"));
}

// Both languages carry entries 20000 and 20003, with different texts in strings_7; PUMP and Valve
// are listed as stored setups with icons.
class TranslationTest : public MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        Write(L"strings_9.txt", std::string(kStrings) + "20000\tMotor\n20003\tPump\n");
        Write(L"strings_7.txt", std::string(kStrings) + "20000\tMotor DE\n20003\tPumpe\n");
        WriteSetup(L"FRF_PUMP.csv");
        WriteSetup(L"FRF_Valve.csv");
        WriteIcons(kSetups, L"PUMP");
        WriteIcons(kSetups, L"Valve");
    }
};

TEST_F(TranslationTest, PredefinedNamesShowInTheUsersLanguage)
{
    // Instance() is taken before the locale is set, so its defaults do not overwrite locale 7.
    QXCommonSetup* setup = QXCommonSetup::Instance(); // writes its defaults first
    QXSetupManager::Instance()->SetInt(L"Locale", 7);
    ASSERT_EQ(setup->GetLocale(), 7);
    Open(7);
    // "PUMP" matches the English text "Pump" of entry 20003 regardless of case and is shown as the
    // German "Pumpe".
    EXPECT_EQ(Texts()[1], Str(L"Pumpe")); // English "Pump", case ignored
    EXPECT_EQ(Texts()[2], Str(L"Valve")); // not predefined
}

// Under language 9 names stay as written, and TranslatePreDefIconName returns its input unchanged
// even for "motor".
TEST_F(TranslationTest, TheDefaultLanguageTranslatesNothing)
{
    Open(9);
    EXPECT_EQ(Texts()[1], Str(L"PUMP"));
    EXPECT_EQ(List().TranslatePreDefIconName(L"motor"), Str(L"motor"));
}

// A prefix exists only when the text starts with '$' and has a blank; it runs through the first
// blank. prefix is overwritten every time, "old" becoming "" when there is no prefix.
TEST(MainMenuSplitPrefix, DollarNamesCarryAPrefixUpToTheFirstBlank)
{
    ToolDialogMainSetupItemList list;
    struct Case {
        const wchar_t* text;
        const wchar_t* prefix;
        const wchar_t* rest;
    };
    for (const Case& c : {Case{L"$01 FRF_Fan", L"$01 ", L"FRF_Fan"}, Case{L"$01 A B", L"$01 ", L"A B"},
                          Case{L"$01FRF_Fan", L"", L"$01FRF_Fan"}, Case{L"FRF $1", L"", L"FRF $1"}, Case{L"", L"", L""}}) {
        Str prefix = L"old";
        EXPECT_EQ(list.SplitPrefix(c.text, prefix), Str(c.rest)) << Str(c.text).ToUtf8();
        EXPECT_EQ(prefix, Str(c.prefix)) << Str(c.text).ToUtf8();
    }
}

} // namespace

// Shift then '2' opens the bias check for the selected setup; the answerer counts its two rows and
// closes it. The acquisition log must show SetupChannel second and end with RestoreSetup,
// ApplySetup.
TEST_F(MainMenuTest, ShiftTwoChecksTheSensorBiasOfTheSelectedSetup)
{
    Open();
    DataAcquisition::Simulated().ResetForTests();
    page->biasInputs = {{0, 0}, {1, 1}};
    auto answerer = std::make_shared<BiasCheckAnswerer>();
    Ce::SetInputSource(answerer);
    Key(QXKeypad::kShift);
    Key('2');
    EXPECT_EQ(2, answerer->rows);
    const auto daqCalls = DataAcquisition::Simulated().GetCalls();
    ASSERT_GE(daqCalls.size(), 3u);
    EXPECT_EQ("SetupChannel", daqCalls[1]);
    EXPECT_EQ((std::vector<std::string>{"RestoreSetup", "ApplySetup"}),
              std::vector<std::string>(daqCalls.end() - 2, daqCalls.end()))
        << "the measurement set-up is back";

    // Another instrument model, or no inputs: the digit is an ordinary digit.
    DataAcquisition::Simulated().ResetForTests();
    // With model type 2, and then with model type 3 but no inputs, shift+2 reaches no acquisition
    // call at all.
    QXLib::Plat::Instance()->SetModelType(2);
    Key(QXKeypad::kShift);
    Key('2');
    QXLib::Plat::Instance()->SetModelType(3);
    page->biasInputs.clear();
    Key(QXKeypad::kShift);
    Key('2');
    EXPECT_TRUE(DataAcquisition::Simulated().GetCalls().empty());
}
