// The text entry: multi-tap sequences and their time-out on the virtual clock, keys that end
// the open character, accept and cancel, the alternative text, the power cycle and the label.

#include "AlphaNumDlg.h"
#include "DialogBoxTestFixture.h"
#include "QXKeypad.h"
#include "ToolGlobals.h"

namespace {

constexpr BYTE kAccept = VK_F3;    // six-key layout: position 2
constexpr BYTE kCancel = VK_F4;    // position 3
constexpr BYTE kAlternative = VK_F5; // position 4
constexpr BYTE kBackspace = VK_F6; // position 5
constexpr UINT kAlternativeLabel = 10278; // "Internal"

// A text entry whose escape key runs a test action (the dialog itself does nothing with it).
class ProbeEntry : public AlphaNumDlg {
public:
    std::function<void(ProbeEntry&)> onEscape;
    std::function<void(ProbeEntry&)> onOpen;
    void OnEscButton() override
    {
        if (onEscape)
            onEscape(*this);
    }
    bool ToolOnInitDialog() override
    {
        const bool result = AlphaNumDlg::ToolOnInitDialog();
        if (onOpen)
            onOpen(*this);
        return result;
    }
};

// One step of a script: a key, or a pause in milliseconds.
struct Step {
    BYTE key;
    std::uint32_t waitMs;
};
Step K(BYTE key) { return Step{key, 0}; }
Step Wait(std::uint32_t ms) { return Step{0, ms}; }

class AlphaNumDlgTest : public DialogBoxTest::DialogBoxTest {
protected:
    void Play(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            if (s.key)
                script->Key(s.key);
            else
                script->Wait(s.waitMs);
        }
    }
    // Plays the steps, accepts, and answers the entered text ("<cancelled>" otherwise).
    std::wstring Enter(ProbeEntry& dlg, const std::vector<Step>& steps, const QXLib::Str& initial = L"")
    {
        Play(steps);
        script->Key(kAccept);
        const int result = dlg.DoModal(L"File name", initial, 10045, nullptr);
        return result == IDOK ? dlg.GetText().W() : L"<cancelled>";
    }
};

} // namespace

TEST_F(AlphaNumDlgTest, MultiTapTurnsDigitKeysIntoCharacters)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<Step> steps;
        std::wstring expected;
    };
    const std::vector<Step> fourteenTwos(14, K('2'));
    const Case cases[] = {
        {"three quick presses", 0, {K('2'), K('2'), K('2')}, L"B"},
        {"a pause of over a second starts a new character", 0, {K('2'), K('2'), K('2'), Wait(1001), K('2')}, L"B2"},
        {"just under a second still cycles", 0, {K('2'), Wait(999), K('2')}, L"A"},
        {"each press restarts the time-out", 0, {K('2'), Wait(600), K('2'), Wait(600), K('2')}, L"B"},
        {"all thirteen and round to the digit", 0, fourteenTwos, L"2"},
        {"a key of one character", 0, {K('1'), K('1')}, L"1"},
        {"another key ends the character", 0, {K('2'), K('3')}, L"23"},
        {"an arrow ends the character", 0, {K('2'), K(VK_LEFT), K('2')}, L"22"},
        {"letters beyond ASCII", 0, std::vector<Step>(10, K('7')), L"\u00DF"},
        {"spaces and signs on 0", 0, {K('9'), K('0'), K('0'), K('0'), K('0'), K('0')}, L"9+"},
        {"digits only", 1, {K('2'), K('2'), K('2')}, L"222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEntry dlg;
        dlg.SetEntryMode(c.mode);
        EXPECT_EQ(c.expected, Enter(dlg, c.steps));
    }
}

TEST_F(AlphaNumDlgTest, KeysThatEditTheTextCloseTheOpenCharacter)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::wstring expected;
    };
    const Case cases[] = {
        // Without closing, the last 2 would replace the "3" before the caret with a "B".
        {"backspace", {K('3'), K('2'), K('2'), K(kBackspace), K('2')}, L"32"},
        {"clear", {K('3'), K('2'), K('2'), K(VK_ESCAPE), K('2')}, L"2"},
        {"alternative text", {K('2'), K('2'), K(kAlternative), K('2')}, L"Pump 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEntry dlg;
        dlg.SetEntryMode(AlphaNumDlg::eEntryTextWithAlternative);
        dlg.SetAlternativeText(L"Pump 3");
        dlg.onEscape = [](ProbeEntry& open) { open.ClearText(); };
        Play(c.steps);
        script->Key(kAccept);
        ASSERT_EQ(IDOK, dlg.DoModal(L"File name", L"", kAlternativeLabel, nullptr));
        EXPECT_EQ(c.expected, dlg.GetText().W());
    }
}

TEST_F(AlphaNumDlgTest, TheThreeArgumentFormOffersNoAlternativeKey)
{
    ProbeEntry dlg;
    dlg.SetEntryMode(AlphaNumDlg::eEntryTextWithAlternative);
    dlg.SetAlternativeText(L"Last");
    Keys({kAlternative, '5', kAccept});
    ASSERT_EQ(IDOK, dlg.DoModal(L"Operator ID", L"", static_cast<CWnd*>(nullptr)));
    EXPECT_EQ(L"5", dlg.GetText().W());
}

TEST_F(AlphaNumDlgTest, TheAlternativeKeyIsOfferedOnlyWithATextAndALabel)
{
    struct Case {
        const char* what;
        int mode;
        const wchar_t* alternative;
        UINT label;
        bool offered;
    };
    const Case cases[] = {
        {"mode 2 with text and label", AlphaNumDlg::eEntryTextWithAlternative, L"Last", kAlternativeLabel, true},
        {"mode 0", AlphaNumDlg::eEntryText, L"Last", kAlternativeLabel, false},
        {"no text", AlphaNumDlg::eEntryTextWithAlternative, L"", kAlternativeLabel, false},
        {"empty label", AlphaNumDlg::eEntryTextWithAlternative, L"Last", 10045, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEntry dlg;
        dlg.SetEntryMode(c.mode);
        dlg.SetAlternativeText(c.alternative);
        QXLib::Str shownLabel;
        dlg.onOpen = [&](ProbeEntry& open) { shownLabel = open.GetButtonText(4); };
        Keys({kAlternative, '5', kAccept});
        ASSERT_EQ(IDOK, dlg.DoModal(L"File name", L"", c.label, nullptr));
        EXPECT_EQ(c.offered ? L"Last5" : L"5", dlg.GetText().W());
        EXPECT_EQ(c.offered ? L"Internal" : L"", shownLabel.W());
    }
}

TEST_F(AlphaNumDlgTest, AcceptNeedsATextAndCancelOrAPowerCycleEndsWithout)
{
    QXTest::LogCapture log;
    ProbeEntry dlg;
    // Blank text: accept stays open; then a name, trimmed.
    Keys({kAccept, '2'});
    EXPECT_EQ(L"2", Enter(dlg, {}, L"  "));
    EXPECT_TRUE(log.Contains("Empty value has been inserted"));

    // Typing continues after an initial text.
    ProbeEntry initial;
    EXPECT_EQ(L"Pump2", Enter(initial, {K('2')}, L"Pump"));

    ProbeEntry cancelled;
    Keys({'2', kCancel});
    EXPECT_EQ(IDCANCEL, cancelled.DoModal(L"File name", L"x", 10045, nullptr));

    ProbeEntry cycled;
    cycled.onOpen = [](ProbeEntry& open) { ::PostMessage(open.m_hWnd, g_nPowerCycledMsg, 2, 0); };
    EXPECT_EQ(IDCANCEL, cycled.DoModal(L"File name", L"x", 10045, nullptr));
}

TEST_F(AlphaNumDlgTest, EnterAcceptsAndEscapeCancelsAsOnAPc)
{
    AlphaNumDlg accepted;
    Keys({'2', QXKeypad::kEnter});
    EXPECT_EQ(IDOK, accepted.DoModal(L"File name", L"Pump", 10045, nullptr));
    EXPECT_EQ(L"Pump2", accepted.GetText().W());

    AlphaNumDlg cancelled;
    Keys({'2', QXKeypad::kEscape});
    EXPECT_EQ(IDCANCEL, cancelled.DoModal(L"File name", L"Pump", 10045, nullptr));
}

TEST_F(AlphaNumDlgTest, FourKeyLayoutAndTheLabelAboveTheEdit)
{
    QXDialog::SetKeymapType(1);
    ProbeEntry dlg;
    dlg.SetLabelText(L"Operator");
    RECT edit{};
    RECT label{};
    RECT box{};
    dlg.onOpen = [&](ProbeEntry& open) {
        ::GetWindowRect(open.GetEdit().m_hWnd, &edit);
        ::GetWindowRect(open, &box);
        for (HWND child = ::GetWindow(open.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (Text(child) == L"Operator")
                ::GetWindowRect(child, &label);
    };
    // Keys 2, 3 and 4: accept, cancel, backspace.
    Keys({'4', '4', '5', VK_F4, VK_F2});
    ASSERT_EQ(IDOK, dlg.DoModal(L"Operator ID", L"", 10045, nullptr));
    EXPECT_EQ(L"G", dlg.GetText().W());
    EXPECT_GT(label.bottom, label.top);
    EXPECT_EQ(label.bottom, edit.top); // the edit moved down by the label's height
    EXPECT_EQ(edit.left - box.left, box.right - edit.right); // equal margins
    int width = 0;
    int height = 0;
    QXDialog::GetScreenDimensions(width, height);
    EXPECT_EQ(height, box.bottom); // without an owner: at the bottom of the screen

    // Over a page the entry still stands on the bottom: its soft keys cover the page's, so the
    // user sees one row of labels, not two.
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, WC_STATIC, L"", WS_POPUP | WS_VISIBLE, RECT{0, 24, width, height}, nullptr, 0));
    ProbeEntry over;
    over.onOpen = [&](ProbeEntry& open) { ::GetWindowRect(open, &box); };
    Keys({VK_F2});
    over.DoModal(L"Name", L"x", 10045, &page);
    EXPECT_EQ(height, box.bottom);
    page.DestroyWindow();
}
