// The application object and the single-document start: command line, template, frame,
// document and view, the main loop, ExitInstance after success and after a failed start; and
// the class library's worker threads.

#include <atomic>
#include <chrono>
#include <thread>

#include "AfxTestSupport.h"
#include "CWinApp.h"
#include "CeKernel.h"
#include "TestSupport.h"

namespace {

// Counts what the hooks saw. g_record points at the fixture's Record only between SetUp and
// TearDown, so the hooks must run inside a test.
struct Record {
    // Each command-line word with its flag and last-word markers.
    std::vector<std::tuple<std::wstring, bool, bool>> words;
    int newDocuments = 0;
    int initialUpdates = 0;
    int exits = 0;
    bool mainWasFrameWithView = false;
    int profileRoundTrip = 0;
};
Record* g_record = nullptr;

class TestDoc : public CDocument {
public:
    BOOL OnNewDocument() override
    {
        ++g_record->newDocuments;
        return CDocument::OnNewDocument();
    }
};

class TestView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        CView::OnInitialUpdate();
        ++g_record->initialUpdates;
    }
};

class WordsInfo : public CCommandLineInfo {
public:
    // Records every word instead of acting on it.
    void ParseParam(const TCHAR* param, BOOL isFlag, BOOL isLast) override
    {
        g_record->words.emplace_back(param, isFlag != FALSE, isLast != FALSE);
    }
};

class TestApp : public CWinApp {
public:
    explicit TestApp(bool succeed) : CWinApp(nullptr), m_bSucceed(succeed) {}
    BOOL InitInstance() override
    {
        // The profile value is written and read back before the success check, so even a failed
        // start records the round trip.
        SetRegistryKey(L"Quorvane");
        WriteProfileInt(L"Config", L"AudioOutGain0", 7);
        g_record->profileRoundTrip = static_cast<int>(GetProfileInt(L"Config", L"AudioOutGain0", -1));
        if (!m_bSucceed)
            return FALSE;
        AddDocTemplate(new CSingleDocTemplate(1, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(TestView)));
        WordsInfo info;
        ParseCommandLine(info);
        if (!ProcessShellCommand(info))
            return FALSE;
        // A good start leaves a frame as the main window, whose active view is a TestView that
        // shares the frame's document and holds the focus.
        auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        g_record->mainWasFrameWithView = frame && dynamic_cast<TestView*>(frame->GetActiveView()) &&
                                         frame->GetActiveView()->GetDocument() == frame->GetActiveDocument() &&
                                         ::GetFocus() == frame->GetActiveView()->m_hWnd;
        ::PostQuitMessage(3);
        return TRUE;
    }
    int ExitInstance() override
    {
        ++g_record->exits;
        // Closing all documents destroys the frame and view, so no window is left after exit.
        CloseAllDocuments(TRUE);
        return CWinApp::ExitInstance();
    }

private:
    bool m_bSucceed;
};

class AfxApp : public AfxTest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_record = &record;
    }
    void TearDown() override
    {
        g_record = nullptr;
        WindowTest::TearDown();
    }
    Record record;
    QXTest::TempDeviceRoot root;
};

} // namespace

TEST_F(AfxApp, StartsTheDocumentFrameAndViewRunsTheLoopAndExits)
{
    TestApp app(true);
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(CString(L"qx_afx_tests"), CString(app.m_pszAppName)); // no name: the executable's
    // Quotes keep "two words" as one word, the slash marks MemDB as a flag, and only the final
    // word is marked last.
    wchar_t line[] = L"Offroute /MemDB \"two words\"";
    EXPECT_EQ(3, AfxWinMain(nullptr, nullptr, line, SW_SHOW));

    using W = std::tuple<std::wstring, bool, bool>;
    EXPECT_EQ((std::vector<W>{W{L"Offroute", false, false}, W{L"MemDB", true, false}, W{L"two words", false, true}}),
              record.words);
    EXPECT_EQ(1, record.newDocuments);
    EXPECT_EQ(1, record.initialUpdates);
    EXPECT_TRUE(record.mainWasFrameWithView);
    EXPECT_EQ(7, record.profileRoundTrip);
    EXPECT_EQ(1, record.exits);
    EXPECT_EQ(nullptr, AfxGetMainWnd()); // closing the documents took the frame and view
    EXPECT_EQ(0, Ce::GetWindowCount());
}

TEST_F(AfxApp, FailedStartStillExitsAndASecondAppIsNotTheApplication)
{
    TestApp app(false);
    TestApp fallback(false); // e.g. a static fallback object: never the application
    EXPECT_EQ(&app, AfxGetApp());
    // A failed InitInstance makes AfxWinMain return 0, yet ExitInstance still runs once.
    EXPECT_EQ(0, AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW));
    EXPECT_EQ(1, record.exits);
    EXPECT_EQ(nullptr, AfxGetMainWnd());
}

namespace {

class RefusingView : public CView {
public:
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Returning -1 to WM_CREATE makes the view's window creation fail.
        return message == WM_CREATE ? -1 : CView::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(AfxApp, AViewThatRefusesItsWindowFailsTheDocumentCleanly)
{
    TestApp app(true);
    CSingleDocTemplate t(1, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(RefusingView));
    // The failed view leaves no document, no main window and no windows.
    EXPECT_EQ(nullptr, t.OpenDocumentFile(nullptr));
    EXPECT_EQ(nullptr, t.GetDocument());
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    EXPECT_EQ(0, Ce::GetWindowCount());
    EXPECT_EQ(nullptr, t.OpenDocumentFile(L"\\Internal Disk\\x.frf")); // files are not opened
}

TEST_F(AfxApp, WorkerThreadRunsWhenResumedAndSignalsItsEnd)
{
    static std::atomic<int> runs{0};
    static int three = 3;
    runs = 0;
    // The thread is created suspended with &three as its parameter, so runs stays 0 until it is
    // resumed.
    CWinThread* t = AfxBeginThread([](LPVOID p) -> UINT {
        runs += *static_cast<int*>(p);
        return 0;
    }, &three, 3, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    // With auto-delete off, the object outlives the thread, so the test can wait on its handle and
    // delete it.
    t->m_bAutoDelete = FALSE;
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(t->m_hThread, 0));
    EXPECT_EQ(0, runs.load());
    // ResumeThread returns the previous suspend count, which is 1.
    EXPECT_EQ(1u, t->ResumeThread());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, INFINITE));
    EXPECT_EQ(3, runs.load());
    delete t;
}
