// Start-up and shut-down of a tool: the order of LEDs, sensor supply, resource library (with
// the language retry), splash and first page; failed starts; the command line; WinMain.

#include "CeWinMain.h"
#include "QXCommonSetup.h"
#include "QXSetupManager.h"
#include "ToolApp.h"
#include "ToolAppFactory.h"
#include "ToolGlobals.h"
#include "ToolTestFixture.h"
#include "ToolView.h"

using ToolTest::FrameworkTest;
using ToolTest::TestPage;

namespace {

// What the start looked like at the moments the program's hooks ran.
struct StartRecord {
    std::vector<int> ledsAtStarted;
    int supplyAtStarted = -1;
    int languageAtStarted = -1;
    bool splashAtStarted = false;
    std::wstring splashText;
    std::wstring splashStatus;
    std::wstring appName;
    bool offRoute = false;
    bool memDB = false;
    bool splashAtFirstPage = false;
    // These two are inputs to the hooks, not records. failFirstPage makes TestView use an unknown
    // template, and startAcquisition makes OnStarted start the simulated engine.
    bool failFirstPage = false;
    bool startAcquisition = false;
};
// Points at the running test's record from SetUp to TearDown, null otherwise. The hooks
// dereference it unchecked, so they must only run within a test.
StartRecord* g_start = nullptr;

class TestDoc : public CDocument {};

class TestView : public ToolView {
public:
    // Records whether the splash is still up when the first page is built, then creates that page,
    // which fails on purpose when failFirstPage is set.
    void OnInitialUpdate() override
    {
        ToolView::OnInitialUpdate();
        g_start->splashAtFirstPage = QXSplash::IsShown();
        auto* page = new TestPage(g_start->failFirstPage ? ToolTest::kUnknownTemplate : ToolTest::kPageTemplate, this);
        if (!CreatePage(page))
            delete page; // never had a window, so nothing else releases it
    }
};

class TestApp : public ToolApp {
public:
    TestApp() : ToolApp(nullptr) {}
    const wchar_t* GetResourceDllName() override { return ToolTest::kLibraryName; }
    const wchar_t* GetToolTag() override { return L"test"; }
    QXLib::Str GetAppName() override { return L"Tester"; }
    CDocTemplate* CreateDocTemplate() override
    {
        // The template joins TestDoc, a plain frame and TestView, so the framework's start-up
        // reaches TestView::OnInitialUpdate.
        return new CSingleDocTemplate(1, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(TestView));
    }
    // Samples the LEDs, sensor supply, language, splash, name and command-line flags at the moment
    // the program's hook runs, so the tests can check the start order afterwards.
    void OnStarted() override
    {
        StartRecord& r = *g_start;
        for (int led = 1; led <= 3; ++led)
            r.ledsAtStarted.push_back(QXLib::Plat::Instance()->GetLed(led));
        r.supplyAtStarted = QXLib::Plat::Instance()->GetSensorPower();
        r.languageAtStarted = QXRes::ResourceLibrary::Instance().GetLanguage();
        r.splashAtStarted = QXSplash::IsShown();
        r.splashText = static_cast<const wchar_t*>(QXSplash::GetText());
        r.splashStatus = static_cast<const wchar_t*>(QXSplash::GetStatusMsg());
        r.appName = m_pszAppName;
        r.offRoute = IsOffRoute();
        r.memDB = IsMemDB();
        if (r.startAcquisition)
            DataAcquisition::Simulated().Start();
        ::PostQuitMessage(0); // the main loop ends at once after a good start
    }
};

class ToolAppTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Set first, before any run can call the hooks.
        g_start = &record;
        // A language the library lacks, so the start must retry with language 9.
        QXCommonSetup::Instance();
        QXSetupManager::Instance()->SetInt(L"Locale", 7);
    }
    void TearDown() override
    {
        g_start = nullptr;
        FrameworkTest::TearDown();
    }
    // The TestApp on the stack becomes the application for AfxWinMain. The line is copied because
    // AfxWinMain takes a writable buffer.
    int Run(const wchar_t* commandLine = nullptr)
    {
        TestApp app;
        std::wstring line = commandLine ? commandLine : L"";
        return AfxWinMain(nullptr, nullptr, line.data(), SW_SHOW);
    }
    // Keeps only LED and sensor-supply entries from the platform's switch list, in their recorded
    // order.
    static std::vector<QXLib::Plat::Switch> SupplyAndLeds()
    {
        std::vector<QXLib::Plat::Switch> out;
        for (const auto& s : QXLib::Plat::Instance()->GetSwitches())
            if (s.eKind == QXLib::Plat::eLed || s.eKind == QXLib::Plat::eSensorPower)
                out.push_back(s);
        return out;
    }
    StartRecord record;
};

// Writes LEDs as "L<n>=v" and the supply as "S=v", each followed by a blank; for example LED 2 on
// gives "L2=1 ".
std::string Describe(const std::vector<QXLib::Plat::Switch>& switches)
{
    std::string text;
    for (const auto& s : switches)
        text += (s.eKind == QXLib::Plat::eLed ? "L" + std::to_string(s.nWhich) : std::string("S")) + "=" + std::to_string(s.nValue) + " ";
    return text;
}

} // namespace

TEST_F(ToolAppTest, StartsInOrderAndShutsDownInOrder)
{
    QXTest::LogCapture log;
    EXPECT_EQ(0, Run());

    // At the program's hook: LEDs on, supply on, library loaded in language 9 after the
    // retry, splash up with the version cut at "RC" (its blank kept), status text set.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), record.ledsAtStarted);
    EXPECT_EQ(1, record.supplyAtStarted);
    EXPECT_EQ(9, record.languageAtStarted);
    EXPECT_TRUE(record.splashAtStarted);
    EXPECT_EQ(L"Tester 1.2 ", record.splashText);
    EXPECT_EQ(L"Starting", record.splashStatus);
    EXPECT_EQ(L"Tester", record.appName);
    EXPECT_TRUE(record.splashAtFirstPage);
    // The page colours are expected to come from splash items 1 and 3.
    EXPECT_EQ(QXSplash::GetItemColour(1), g_crPageBackground);
    EXPECT_EQ(QXSplash::GetItemColour(3), g_crPartColour1);

    // LEDs on, supply on, LEDs off after the first page; supply off at exit.
    EXPECT_EQ("L1=1 L2=1 L3=1 S=1 L1=0 L2=0 L3=0 S=0 ", Describe(SupplyAndLeds()));
    EXPECT_FALSE(QXSplash::IsShown());
    EXPECT_TRUE(log.Contains("Document templates registered"));
    for (const auto& r : log.Records()) { // the library reports the missing language itself
        // Only records from files whose names start with "Tool", plus WinMain.cpp, must stay below
        // severity 2. The library's own report of the missing language 7 falls outside this
        // filter.
        if (r.file.rfind("Tool", 0) == 0 || r.file == "WinMain.cpp") {
            EXPECT_LT(r.severity, 2) << r.file << ":" << r.line << " " << r.text;
        }
    }

    // The engine was stopped already: no Stop, but idle and close.
    EXPECT_EQ((std::vector<std::string>{"SetIdle", "Close"}), DataAcquisition::Simulated().GetCalls());
    const auto idle = DataAcquisition::Simulated().GetIdle();
    EXPECT_EQ(4, idle.nMode);
    EXPECT_EQ(40.0, idle.dLevel);
    EXPECT_EQ(1, idle.nFlag);
}

TEST_F(ToolAppTest, StartAndExitReachTheLogFileWithTracesOff)
{
    // Tracing is off, yet the start and exit lines must still reach the log file.
    ASSERT_FALSE(QXLib::Log::c_bIsEnabled.load());
    EXPECT_EQ(0, Run());
    EXPECT_EQ(0, Run());
    const std::string text = root.ReadFile(QXLib::DefaultLogger::GetLogPath());
    // Each run: the mark, its start, its exit; in that order, twice.
    std::size_t at = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        for (const char* piece : {"run start, virtual clock ====", " 1 ToolApp.cpp(", "Program start",
                                  " 1 ToolApp.cpp(", "Program exit: Tester, code 0"}) {
            const std::size_t next = text.find(piece, at);
            ASSERT_NE(std::string::npos, next) << piece << "\n" << text;
            // Searching from one past the last match forces the pieces to appear in order, and the
            // second run's pieces to follow the first's.
            at = next + 1;
        }
    }
}

TEST_F(ToolAppTest, ExitStopsARunningAcquisitionFirst)
{
    record.startAcquisition = true;
    EXPECT_EQ(0, Run());
    // An engine started in OnStarted is stopped before it is set idle and closed.
    EXPECT_EQ((std::vector<std::string>{"Start", "Stop", "SetIdle", "Close"}), DataAcquisition::Simulated().GetCalls());
    EXPECT_TRUE(DataAcquisition::Simulated().IsClosed());
}

TEST_F(ToolAppTest, FailedStartsLeaveNoLedOnNoSplashAndExitNonZero)
{
    enum Cause { eNoLibrary, eNoInterface, eNoFirstPage };
    struct Case {
        Cause cause;
        const char* logged;
        bool supplySwitchedOn;
        std::vector<std::string> interfaceCalls;
    };
    const Case cases[] = {
        {eNoLibrary, "Resource library", false, {"SetIdle", "Close"}},
        {eNoInterface, "DataAcquisitionIfc::Instance is NULL!!!", false, {}},
        {eNoFirstPage, "Error creating first page", true, {"SetIdle", "Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The fixture is rebuilt for each case, because the previous run changed the platform, the
        // library and the hooks' state.
        TearDown();
        SetUp();
        if (c.cause == eNoLibrary) {
            // Removing the language 9 strings makes the language retry fail as well.
            ASSERT_TRUE(std::filesystem::remove(root.HostPath(QXLib::Str(ToolTest::kLibraryPath) + L"\\strings_9.txt")));
        }
        if (c.cause == eNoInterface)
            DataAcquisitionIfc::SetAvailable(false);
        record.failFirstPage = c.cause == eNoFirstPage;

        QXTest::LogCapture log;
        EXPECT_EQ(ToolApp::k_nStartFailedExitCode, Run());
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Leds());
        EXPECT_FALSE(QXSplash::IsShown());
        EXPECT_EQ(0, QXLib::Plat::Instance()->GetSensorPower());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("Start failed"));
        // The supply is switched on only when the failure comes after that step (the missing first
        // page). It must still end at 0 either way.
        EXPECT_EQ(c.supplySwitchedOn, Describe(SupplyAndLeds()).find("S=1") != std::string::npos);
        // Shut-down never reaches a missing interface.
        EXPECT_EQ(c.interfaceCalls, DataAcquisition::Simulated().GetCalls());
        EXPECT_EQ(nullptr, AfxGetMainWnd());
        EXPECT_EQ(0, Ce::GetWindowCount());
    }
}

// The words are expected to count in any case, with a "/" or "-" prefix, and only as whole words:
// OffrouteX and MemDBs set nothing.
TEST_F(ToolAppTest, CommandLineWordsSetTheFlagsInAnyCaseOnlyWhole)
{
    struct Case {
        const wchar_t* line;
        bool offRoute;
        bool memDB;
    };
    const Case cases[] = {
        {L"offROUTE memdb", true, true},
        {L"/Offroute -MEMDB", true, true},
        {L"OffrouteX MemDBs file.csv", false, false},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QXLib::Str(c.line).ToUtf8());
        // Cleared before each run, so a run that never reached OnStarted cannot pass on a stale
        // value.
        record.offRoute = record.memDB = false;
        EXPECT_EQ(0, Run(c.line));
        EXPECT_EQ(c.offRoute, record.offRoute);
        EXPECT_EQ(c.memDB, record.memDB);
    }
    // After the run no application object exists, so the static flag reads false.
    EXPECT_FALSE(ToolApp::IsOffRoute()); // no application any more
}

TEST_F(ToolAppTest, VersionTextIsCutAtRcThenAtBuild)
{
    struct Case {
        const char* version;
        const wchar_t* expected;
    };
    // "2.0 RC1 build 5" is cut at RC, leaving "2.0 ". "2.0 build 5 RC1" is cut at RC and then at
    // build, also giving "2.0 ". "2.0.7" has neither marker and stays whole.
    const Case cases[] = {
        {"2.0 RC1 build 5", L"Tester 2.0 "},
        {"2.0 build 5 RC1", L"Tester 2.0 "},
        {"2.0.7", L"Tester 2.0.7"},
    };
    for (const Case& c : cases) {
        // Rewrites the language 9 strings and reloads them, so each new TestApp reads this case's
        // version.
        WriteLibrary("strings_9.txt", std::string("65534\tTester\n65533\t") + c.version + "\n");
        LoadLibrary();
        TestApp app;
        EXPECT_EQ(QXLib::Str(c.expected), app.GetVersionText()) << c.version;
    }
}

// The program's factory for WinMain.
namespace {
// With this set to false, the factory returns no application, so WinMain's failure path can be
// tested.
bool g_bFactoryGivesApp = true;
int g_nDeleted = 0;
} // namespace

ToolApp* CreateToolApp() { return g_bFactoryGivesApp ? new TestApp : nullptr; }

// Counts deletions, so the test can tell whether WinMain released the application it was given.
void DeleteToolApp(ToolApp* app)
{
    ++g_nDeleted;
    delete app;
}

TEST_F(ToolAppTest, WinMainRunsTheFactorysApplicationAndDeletesIt)
{
    g_nDeleted = 0;
    g_bFactoryGivesApp = true;
    wchar_t line[] = L"Offroute";
    EXPECT_EQ(0, WinMain(nullptr, nullptr, line, SW_SHOW));
    EXPECT_TRUE(record.offRoute);
    EXPECT_EQ(1, g_nDeleted);

    g_bFactoryGivesApp = false;
    QXTest::LogCapture log;
    // With no application, WinMain returns the start-failed code and deletes nothing, so the count
    // stays 1.
    EXPECT_EQ(ToolApp::k_nStartFailedExitCode, WinMain(nullptr, nullptr, line, SW_SHOW));
    EXPECT_EQ(1, g_nDeleted);
    EXPECT_TRUE(log.Contains("No application object"));
    // Restored so later tests get an application from the factory again.
    g_bFactoryGivesApp = true;
}

TEST_F(ToolAppTest, GetAppWithoutAnApplicationAnswersAnInertFallback)
{
    ASSERT_EQ(nullptr, AfxGetApp());
    QXTest::LogCapture log;
    // Without an application, GetApp logs and returns a fallback object. That object does not
    // become AfxGetApp, and later calls return the same one.
    TestApp* fallback = ToolApp::GetApp<TestApp>();
    ASSERT_NE(nullptr, fallback);
    EXPECT_TRUE(log.Contains("No ToolApp instance!"));
    EXPECT_EQ(nullptr, AfxGetApp()); // never made the application
    EXPECT_EQ(fallback, ToolApp::GetApp<TestApp>());

    // A real TestApp built afterwards becomes the application, and GetApp returns it instead of
    // the fallback.
    TestApp app; // a real application object still becomes the application
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(&app, ToolApp::GetApp<TestApp>());
}
