// Dialogs from templates: a modal dialog inside a modeless page driven by scripted keys,
// end codes, focus, data exchange and template errors.

#include "AfxTestSupport.h"
#include "CButton.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CeDataExchange.h"
#include "TestSupport.h"

namespace {

// Template ids that Templates answers; any other id, such as 999 in the error test, makes the
// loader return false.
constexpr UINT k_nPage = 100;
constexpr UINT k_nAsk = 200;
constexpr UINT k_nBogus = 300;

// Builds one control entry for a dialog template; WS_VISIBLE is always added to the given style,
// so every control in these templates is created shown.
Ce::DialogControlTemplate Control(int id, const wchar_t* cls, RECT r, const wchar_t* text, DWORD style)
{
    Ce::DialogControlTemplate c;
    c.id = id;
    c.className = cls;
    c.rect = r;
    c.text = text;
    c.style = style | WS_VISIBLE;
    return c;
}

// Dialog template loader installed by the fixture: fills t and returns true for the three known
// ids, or returns false for any other id so the dialog code treats the template as missing.
bool Templates(UINT id, Ce::DialogTemplate& t)
{
    switch (id) {
    case k_nPage:
        t.rect = RECT{0, 0, 320, 200};
        t.style = WS_POPUP | WS_VISIBLE;
        // Three tab-stop buttons (1001, 1002, 1003) followed by a static without WS_TABSTOP; the
        // tab-order test relies on this order and on the static being skipped.
        t.controls = {Control(1001, WC_BUTTON, RECT{0, 170, 100, 200}, L"Go", WS_TABSTOP),
                      Control(1002, WC_BUTTON, RECT{100, 170, 200, 200}, L"Two", WS_TABSTOP),
                      Control(1003, WC_BUTTON, RECT{200, 170, 300, 200}, L"Three", WS_TABSTOP),
                      Control(1036, WC_STATIC, RECT{0, 0, 320, 20}, L"status", 0)};
        return true;
    case k_nAsk:
        t.rect = RECT{10, 10, 210, 110};
        t.style = WS_POPUP;
        t.caption = L"Name";
        t.controls = {Control(1035, WC_EDIT, RECT{5, 5, 195, 25}, L"", WS_TABSTOP | WS_BORDER),
                      Control(IDOK, WC_BUTTON, RECT{5, 70, 95, 95}, L"OK", WS_TABSTOP),
                      Control(IDCANCEL, WC_BUTTON, RECT{105, 70, 195, 95}, L"Cancel", WS_TABSTOP)};
        return true;
    case k_nBogus:
        t.rect = RECT{0, 0, 100, 100};
        t.style = WS_POPUP;
        // The error test expects control 1, whose class is named "Bogus", to be logged and left
        // out, while control 2 after it is still created.
        t.controls = {Control(1, L"Bogus", RECT{0, 0, 10, 10}, L"", 0), Control(2, WC_STATIC, RECT{0, 20, 10, 30}, L"s", 0)};
        return true;
    default:
        return false;
    }
}

// Before each test the fixture installs Templates as the loader and a fresh scripted input source;
// TearDown clears the loader after the base fixture has torn down.
class AfxDialogs : public AfxTest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Ce::SetDialogTemplateLoader(Templates);
        m_script = std::make_shared<AfxTest::ScriptSource>();
        Ce::SetInputSource(m_script);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        Ce::SetDialogTemplateLoader(nullptr);
    }
    std::shared_ptr<AfxTest::ScriptSource> m_script;
};

// The modal question: Enter accepts, Escape cancels, '7' ends with 7.
class AskDlg : public CDialog {
public:
    // Built from the k_nAsk template: edit 1035 plus OK and Cancel.
    explicit AskDlg(CWnd* parent) : CDialog(k_nAsk, parent) {}
    CEdit m_edit;
    CString m_text;
    // DDX_Control attaches m_edit to control 1035 and DDX_Text exchanges its text with m_text; the
    // page reads the typed answer from m_text after DoModal returns IDOK.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1035, m_edit);
        DDX_Text(dx, 1035, m_text);
    }
    BOOL OnInitDialog() override
    {
        // The base runs first, so data exchange has attached m_edit before SetFocus is called on
        // it.
        CDialog::OnInitDialog();
        m_edit.SetFocus();
        // FALSE reports that the focus was set here, so the edit keeps it.
        return FALSE;
    }
    // Caught before dispatch: Enter ends with IDOK, Escape with IDCANCEL and F9 with 7. Other keys
    // return FALSE and reach the focused edit, which is how '4' and '2' get typed.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        switch (msg->wParam) {
        case VK_RETURN:
            OnOK();
            return TRUE;
        case VK_ESCAPE:
            OnCancel();
            return TRUE;
        case VK_F9:
            EndDialog(7);
            return TRUE;
        default:
            return FALSE;
        }
    }
};

struct PageOutcome {
    // -2 is none of IDOK, IDCANCEL or -1, so it stays visible if F1 never reached the page.
    INT_PTR result = -2;
    CString answer;
    bool focusBackOnGo = false;
    int ticksDuringModal = 0;
    std::vector<WPARAM> keysSeen;
    // Set by the destructor, which runs through PostNcDestroy's delete this.
    bool deleted = false;
};

// A modeless page on the heap: F1 asks a modal question, F2 closes the page.
class Page : public CDialog {
public:
    explicit Page(PageOutcome* out) : CDialog(k_nPage), m_out(out) {}
    ~Page() override { m_out->deleted = true; }
    int ticks = 0;
    BOOL OnInitDialog() override
    {
        // Timer 1 fires every 250 ms, and WindowProc counts each WM_TIMER; a 1100 ms wait yields
        // ticks at 250, 500, 750 and 1000, which is 4.
        SetTimer(1, 250);
        return CDialog::OnInitDialog();
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        // Every key-down the page pre-translates is recorded; the test expects only F1 and F2, so
        // keys sent while AskDlg is modal never pass through here.
        m_out->keysSeen.push_back(msg->wParam);
        if (msg->wParam == VK_F1) {
            int before = ticks;
            // The modal dialog lives on this handler's stack: DoModal runs a nested loop here
            // until the dialog ends, while the page's timer messages keep being dispatched.
            AskDlg ask(this);
            m_out->result = ask.DoModal();
            m_out->answer = ask.m_text;
            m_out->ticksDuringModal = ticks - before;
            // After the modal loop ends, the focus should be back on button 1001, which held it
            // before F1.
            m_out->focusBackOnGo = ::GetFocus() == ::GetDlgItem(m_hWnd, 1001);
            return TRUE;
        }
        if (msg->wParam == VK_F2) {
            // Destroying the window leads to PostNcDestroy deleting the page, which sets
            // out.deleted; the quit posted next ends the test's RunLoop with code 0.
            DestroyWindow();
            ::PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            ++ticks;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    // Pages are created with new and delete themselves once their window is gone, so the test
    // never deletes page.
    void PostNcDestroy() override { delete this; }

private:
    PageOutcome* m_out;
};

} // namespace

TEST_F(AfxDialogs, ModalDialogInsideModelessPageRunsOnScriptedKeys)
{
    PageOutcome out;
    auto* page = new Page(&out);
    ASSERT_TRUE(page->Create(k_nPage));
    // Create gives the focus to the first tab stop, button 1001.
    EXPECT_EQ(::GetDlgItem(page->m_hWnd, 1001), ::GetFocus()); // first tab stop

    // RunLoop feeds the queued events in order: F1 opens AskDlg, '4' and '2' go into its edit, the
    // wait lets the page's timer run, Enter accepts, and F2 closes the page and posts the quit.
    m_script->Key(static_cast<BYTE>(VK_F1));
    m_script->Key('4');
    m_script->Key('2');
    m_script->Wait(1100); // the page's timer keeps running under the modal loop
    m_script->Key(static_cast<BYTE>(VK_RETURN));
    m_script->Key(static_cast<BYTE>(VK_F2));
    EXPECT_EQ(0, RunLoop());

    EXPECT_EQ(IDOK, out.result);
    EXPECT_EQ(CString(L"42"), out.answer);
    EXPECT_EQ(4, out.ticksDuringModal);
    EXPECT_TRUE(out.focusBackOnGo);
    // The page never saw the keys meant for the dialog.
    EXPECT_EQ((std::vector<WPARAM>{VK_F1, VK_F2}), out.keysSeen);
    EXPECT_TRUE(out.deleted);
    // No windows remain, so both the page and the dialog were destroyed.
    EXPECT_EQ(0, Ce::GetWindowCount());
}

TEST_F(AfxDialogs, EndCodes)
{
    struct Case {
        UINT key;
        INT_PTR expected;
    };
    // Each case queues one key and then runs a fresh AskDlg modally; AskDlg::PreTranslateMessage
    // turns that key into the end code.
    for (Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}, Case{VK_F9, 7}}) {
        m_script->Key(static_cast<BYTE>(c.key));
        AskDlg dlg(nullptr);
        EXPECT_EQ(c.expected, dlg.DoModal()) << "key " << c.key;
        // Once DoModal returns, the dialog's window is gone and the object holds no handle.
        EXPECT_EQ(nullptr, dlg.m_hWnd);
    }
}

TEST_F(AfxDialogs, QuitDuringModalLoopEndsItAndReachesTheOuterLoop)
{
    struct Quitter : AskDlg {
        Quitter() : AskDlg(nullptr) {}
        // The quit is posted before the modal loop starts pumping; the loop ends with -1 when it
        // meets WM_QUIT and leaves the quit for the outer RunLoop, which returns 5.
        BOOL OnInitDialog() override
        {
            ::PostQuitMessage(5);
            return AskDlg::OnInitDialog();
        }
    } dlg;
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_EQ(5, RunLoop());
}

TEST_F(AfxDialogs, EndDialogWithoutWindowOnlySetsTheCode)
{
    AskDlg dlg(nullptr);
    // With no window, EndDialog only stores the code; no window is ever created.
    dlg.EndDialog(IDNO);
    EXPECT_EQ(IDNO, dlg.GetModalResult());
    EXPECT_EQ(0, Ce::GetWindowCount());
}

TEST_F(AfxDialogs, TabOrderFocusMoves)
{
    CDialog page(k_nPage);
    ASSERT_TRUE(page.Create(k_nPage));
    HWND one = ::GetDlgItem(page.m_hWnd, 1001);
    HWND two = ::GetDlgItem(page.m_hWnd, 1002);
    HWND three = ::GetDlgItem(page.m_hWnd, 1003);
    EXPECT_EQ(one, ::GetFocus());
    page.NextDlgCtrl();
    EXPECT_EQ(two, ::GetFocus());
    page.NextDlgCtrl();
    // From Three, the next control wraps past the static 1036, which has no WS_TABSTOP, back to
    // Go.
    page.NextDlgCtrl(); // wraps; the static is no tab stop
    EXPECT_EQ(one, ::GetFocus());
    page.PrevDlgCtrl();
    EXPECT_EQ(three, ::GetFocus());
    ::EnableWindow(two, FALSE);
    // From Go, the previous control would be Two, but disabled controls are skipped; with Two
    // disabled, focus wraps from Go past Two to Three.
    page.PrevDlgCtrl(); // a disabled control is skipped
    EXPECT_EQ(one, ::GetFocus());
    page.GotoDlgCtrl(CWnd::FromHandle(three));
    EXPECT_EQ(three, ::GetFocus());
    // The dump lists each window's class, object, id, text, rect and state, with children indented
    // two spaces; it checks Two's disabled state and Three's focus in one comparison.
    EXPECT_EQ(std::string("#32770 object=CDialog id=0 text=\"\" rect=0,0,320,200 visible enabled\n"
                          "  BUTTON id=1001 text=\"Go\" rect=0,170,100,200 visible enabled\n"
                          "  BUTTON id=1002 text=\"Two\" rect=100,170,200,200 visible disabled\n"
                          "  BUTTON id=1003 text=\"Three\" rect=200,170,300,200 visible enabled focus\n"
                          "  STATIC id=1036 text=\"status\" rect=0,0,320,20 visible enabled\n"),
              Ce::WindowTreeText());
    // The dialog getting the focus gives it back to the control that had it.
    ::SetFocus(page.m_hWnd);
    EXPECT_EQ(three, ::GetFocus());
    page.DestroyWindow();
}

TEST_F(AfxDialogs, TemplateErrorsAreLoggedNotFatal)
{
    QXTest::LogCapture log;
    CDialog missing(999);
    // For a missing template, DoModal returns -1 and Create fails, and the log names the missing
    // id.
    EXPECT_EQ(-1, missing.DoModal());
    EXPECT_FALSE(missing.Create(999));
    EXPECT_TRUE(log.Contains("999"));

    CDialog bogus(k_nBogus);
    ASSERT_TRUE(bogus.Create(k_nBogus));
    EXPECT_TRUE(log.Contains("Bogus"));
    EXPECT_EQ(nullptr, ::GetDlgItem(bogus.m_hWnd, 1));
    EXPECT_NE(nullptr, ::GetDlgItem(bogus.m_hWnd, 2));
    CButton absent;
    CDataExchange dx(&bogus, FALSE);
    // Id 77 matches no control, so DDX_Control sets m_bFail and leaves the button without a handle
    // instead of stopping the test.
    DDX_Control(&dx, 77, absent);
    EXPECT_TRUE(dx.m_bFail);
    EXPECT_EQ(nullptr, absent.m_hWnd);
    bogus.DestroyWindow();
}
