// The message box: answers by soft key, fire and arrows on both keypad layouts, default
// buttons, the one-query rule, custom questions, the power cycle, and the fit to the message.

#include "DialogBoxTestFixture.h"
#include "PatienceDlg.h"
#include "QXKeypad.h"
#include "QueryDlg.h"
#include "ToolGlobals.h"

namespace {

// A query that lets the test look at it once it is open.
class ProbeQuery : public QueryDlg {
public:
    // Left empty, a ProbeQuery behaves as a plain QueryDlg. When set, it runs after the base
    // set-up, while the query is current and laid out, so a test can read its controls, open
    // further queries or post messages to it.
    std::function<void(ProbeQuery&)> onOpen;
    bool ToolOnInitDialog() override
    {
        // The base result is returned unchanged, so the probe adds nothing to the dialog's
        // start-up beyond the callback.
        const bool result = QueryDlg::ToolOnInitDialog();
        if (onOpen)
            onOpen(*this);
        return result;
    }
    // Returns screen coordinates: id 0 measures the dialog window itself, any other id the child
    // control with that id.
    RECT ScreenRect(int id) const
    {
        RECT r{};
        ::GetWindowRect(id ? ::GetDlgItem(m_hWnd, id) : m_hWnd, &r);
        return r;
    }
};

class QueryDlgTest : public DialogBoxTest::DialogBoxTest {};

} // namespace

// Each case queues its keys in the script before MsgBox opens the box, so that box takes them. The
// case names describe layout 2 as six soft keys and layout 1 as four keys.
TEST_F(QueryDlgTest, MessageBoxesOpenOnTheirDefaultAndAnswerByKey)
{
    struct Case {
        const char* what;
        UINT type;
        int layout;
        std::vector<BYTE> keys;
        int expected;
    };
    // Worked traces: for "OK alone sits on key 6", F1 finds no button and is passed over, then F6
    // answers IDOK. For Abort/Retry/Ignore with Ignore as default, Left moves to Retry before
    // fire. On the four-key layout the Yes/No pair sits one key lower than on six keys, so F3
    // gives No there but Yes on layout 2.
    const Case cases[] = {
        {"Yes/No, default No, fire", MB_YESNO | MB_DEFBUTTON2, 2, {QXKeypad::kFire}, IDNO},
        {"Yes/No, first soft key of the pair", MB_YESNO | MB_DEFBUTTON2, 2, {VK_F3}, IDYES},
        {"Yes/No/Cancel, third button", MB_YESNOCANCEL, 2, {VK_F5}, IDCANCEL},
        {"OK alone sits on key 6", MB_OK, 2, {VK_F1, VK_F6}, IDOK},
        {"Abort/Retry/Ignore, default Ignore, left then fire", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 2,
         {VK_LEFT, QXKeypad::kFire}, IDRETRY},
        {"Retry/Cancel, default Retry, right then fire", MB_RETRYCANCEL, 2, {VK_RIGHT, QXKeypad::kFire}, IDCANCEL},
        {"four keys: Yes/No on keys 2 and 3", MB_YESNO, 1, {VK_F3}, IDNO},
        {"four keys: OK alone on key 4", MB_OK, 1, {VK_F4}, IDOK},
        {"shift has no effect", MB_OKCANCEL, 2, {QXKeypad::kShift, VK_F3}, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout is set before the keys are queued and the box opens, so the soft-key
        // positions for this case are used.
        QXDialog::SetKeymapType(c.layout);
        for (BYTE vk : c.keys)
            script->Key(vk);
        EXPECT_EQ(c.expected, QueryDlg::MsgBox(L"Delete the file?", c.type));
        // After every answer no query is current and no patience dialog is left, so the next case
        // starts from nothing.
        EXPECT_EQ(nullptr, QueryDlg::GetCurrent());
        EXPECT_EQ(0, PatienceDlg::GetDialogCount());
    }
}

// A PC user answers with Return and Esc: Return presses the highlighted button as fire does,
// Esc gives the cautious answer, never one that goes ahead.
TEST_F(QueryDlgTest, EnterPressesTheFocusedButtonAndEscapeGivesTheCautiousAnswer)
{
    struct Case {
        const char* what;
        UINT type;
        std::vector<BYTE> keys;
        int expected;
    };
    // Escape never picks a Yes, OK, Retry or Ignore unless that is the only button.
    // Abort/Retry/Ignore answers Abort even though Retry is its default.
    const Case cases[] = {
        {"Yes/No, default Yes, enter", MB_YESNO, {QXKeypad::kEnter}, IDYES},
        {"Yes/No, default No, right then enter", MB_YESNO, {VK_RIGHT, QXKeypad::kEnter}, IDNO},
        {"Yes/No, escape says No", MB_YESNO, {QXKeypad::kEscape}, IDNO},
        {"OK/Cancel, escape cancels", MB_OKCANCEL, {QXKeypad::kEscape}, IDCANCEL},
        {"Yes/No/Cancel, escape cancels", MB_YESNOCANCEL, {QXKeypad::kEscape}, IDCANCEL},
        {"Retry/Cancel, escape cancels", MB_RETRYCANCEL, {QXKeypad::kEscape}, IDCANCEL},
        {"Abort/Retry/Ignore, escape aborts", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {QXKeypad::kEscape}, IDABORT},
        {"OK, escape closes it", MB_OK, {QXKeypad::kEscape}, IDOK},
    };
    // The layout is set once here, because every case below uses layout 2.
    QXDialog::SetKeymapType(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (BYTE vk : c.keys)
            script->Key(vk);
        EXPECT_EQ(c.expected, QueryDlg::MsgBox(L"Delete the file?", c.type));
        EXPECT_EQ(nullptr, QueryDlg::GetCurrent());
    }
    // A custom question: escape chooses none of its buttons.
    Keys({QXKeypad::kEscape});
    QueryDlg custom;
    // With its last argument 1, Escape returns k_nCustomCancelled rather than any button number.
    EXPECT_EQ(QueryDlg::k_nCustomCancelled, custom.DoCustomQuery(nullptr, 10276, 10292, 10084, 10085, 10045, 10045, 1));
    Keys({QXKeypad::kEnter});
    QueryDlg again;
    // With the last argument 2, Enter answers 2, so this argument picks the button Enter presses.
    EXPECT_EQ(2, again.DoCustomQuery(nullptr, 10276, 10292, 10084, 10085, 10045, 10045, 2));
}

TEST_F(QueryDlgTest, InvalidTypesAndDefaultsAreLoggedAndReplaced)
{
    QXTest::LogCapture log;
    Keys({QXKeypad::kFire});
    // DEFBUTTON3 has no button in a two-button box. The log shows its flag value 0x200, and fire
    // answers Cancel, so the replacement default is the second button here.
    EXPECT_EQ(IDCANCEL, QueryDlg::MsgBox(L"Go on?", MB_OKCANCEL | MB_DEFBUTTON3));
    EXPECT_TRUE(log.Contains("Invalid default button 0x200 for MB_OKCANCEL"));

    Keys({QXKeypad::kFire});
    // A type outside the handled ones is logged and shown as an OK box, so fire answers IDOK.
    EXPECT_EQ(IDOK, QueryDlg::MsgBox(L"Odd type", 0x7));
    EXPECT_TRUE(log.Contains("Invalid message box type 0x7"));
    EXPECT_TRUE(log.Contains("Use OK keymap"));
}

// While the first query is open, every nested MsgBox and the nested custom query are refused at
// once. Each returns the cautious answer and logs "already displayed": 6 cases plus 1 custom makes
// 7 log lines.
TEST_F(QueryDlgTest, ASecondQueryNeverAnswersYesOnTheUsersBehalf)
{
    struct Case {
        UINT type;
        int expected;
    };
    // Each with its most agreeable default: the refusal must not take it.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON1, IDNO},     {MB_YESNOCANCEL | MB_DEFBUTTON1, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON1, IDCANCEL}, {MB_RETRYCANCEL | MB_DEFBUTTON1, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDABORT}, {MB_OK, IDOK},
    };
    QXTest::LogCapture log;
    std::vector<int> answers;
    int customAnswer = -1;
    ProbeQuery first;
    first.onOpen = [&](ProbeQuery& open) {
        for (const Case& c : cases)
            answers.push_back(QueryDlg::MsgBox(L"Overwrite?", c.type));
        QueryDlg custom;
        customAnswer = custom.DoCustomQuery(nullptr, 10276, 10292, 10278, 10281, 10045, 10045, 1);
        EXPECT_EQ(&open, QueryDlg::GetCurrent()); // the open query is not disturbed
    };
    // The refused queries never open, so they are expected to take no key. F3 therefore reaches
    // the outer box and answers Yes, against its No default.
    Keys({VK_F3});
    EXPECT_EQ(IDYES, first.DoAfxMsgBox(L"Delete all files?", MB_YESNO | MB_DEFBUTTON2, 0));

    // ASSERT rather than EXPECT, so the indexed loop below cannot read past answers.
    ASSERT_EQ(std::size(cases), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(cases[i].expected, answers[i]) << "type " << cases[i].type;
    EXPECT_EQ(QueryDlg::k_nCustomCancelled, customAnswer);
    EXPECT_EQ(static_cast<int>(std::size(cases)) + 1, log.Count("already displayed"));
    EXPECT_TRUE(log.Contains("Can't display 'Overwrite?' - QueryDlg 'Delete all files?' already displayed"));
    EXPECT_EQ(0, PatienceDlg::GetDialogCount());
}

// Layout 2 puts button 1 on key 2 (control 1002), and layout 1 puts it on key 1 (control 1001).
// The second key of each case is the one just after that.
TEST_F(QueryDlgTest, CustomQueryShowsOnlyItsLabelledButtons)
{
    struct Case {
        int layout;
        BYTE firstKey;
        BYTE secondKey;
        int firstButton; // control id of button 1
    };
    const Case cases[] = {{2, VK_F2, VK_F3, 1002}, {1, VK_F1, VK_F2, 1001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QXDialog::SetKeymapType(c.layout);
        // The capture lives inside the loop, so each layout's log line is checked on its own.
        QXTest::LogCapture log;
        std::vector<std::wstring> shown;
        ProbeQuery query;
        query.onOpen = [&](ProbeQuery& open) {
            // Scans the six button ids and records each visible one as "id=label".
            for (int id = 1001; id <= 1006; ++id) {
                HWND button = ::GetDlgItem(open.m_hWnd, id);
                if (HasVisibleStyle(button))
                    shown.push_back(std::to_wstring(id) + L"=" + Text(button));
            }
        };
        Keys({VK_F6, c.secondKey}); // key 6 has no button
        // F6 finds no button and is passed over, then the second soft key answers 2.
        EXPECT_EQ(2, query.DoCustomQuery(nullptr, 10276, 10292, 10084, 10085, 10045, 10045, 1));
        EXPECT_EQ((std::vector<std::wstring>{std::to_wstring(c.firstButton) + L"=Yes",
                                             std::to_wstring(c.firstButton + 1) + L"=No"}),
                  shown);
        EXPECT_TRUE(log.Contains("Set QueryDlg buttons [10084] [10085] [10045] [10045]"));

        // With default 2, the first soft key still answers 1, so a soft key overrides the default.
        Keys({c.firstKey});
        QueryDlg again;
        EXPECT_EQ(1, again.DoCustomQuery(nullptr, 10276, 10292, 10084, 10085, 10045, 10045, 2));
    }
}

// The power-cycle message is posted from onOpen, so it arrives while the query runs its loop. A
// Yes/No box has no Cancel button, yet it returns IDCANCEL.
TEST_F(QueryDlgTest, APowerCycleCancelsTheOpenQuery)
{
    auto powerCycle = [](ProbeQuery& open) { ::PostMessage(open.m_hWnd, g_nPowerCycledMsg, 2, 0); };
    QXTest::LogCapture log;
    ProbeQuery box;
    box.onOpen = powerCycle;
    EXPECT_EQ(IDCANCEL, box.DoAfxMsgBox(L"Save?", MB_YESNO, 0));
    EXPECT_TRUE(log.Contains("Closing open Query dlg"));

    // Cancelled is not button 2 of a custom question.
    ProbeQuery custom;
    custom.onOpen = powerCycle;
    EXPECT_EQ(QueryDlg::k_nCustomCancelled, custom.DoCustomQuery(nullptr, 10276, 10292, 10278, 10099, 10045, 10045, 1));
    // After the cancel, neither a current query nor a patience dialog is left behind.
    EXPECT_EQ(nullptr, QueryDlg::GetCurrent());
    EXPECT_EQ(0, PatienceDlg::GetDialogCount());
}

// Each box is measured in onOpen after layout. The test then compares a short and a long message
// against the template height and the screen bottom.
TEST_F(QueryDlgTest, TheBoxFitsItsMessageWithTheButtonsAtTheBottom)
{
    struct Shape {
        int height;
        int buttonGap; // from the button's bottom to the box's bottom
        int messageBottomGap;
        int dialogBottom;
        std::wstring message;
    };
    // F6 is queued first, so each measured box closes right after onOpen reads it.
    auto measure = [&](const wchar_t* text) {
        Shape shape{};
        ProbeQuery query;
        query.onOpen = [&](ProbeQuery& open) {
            const RECT box = open.ScreenRect(0);
            // Control 1006 is the button measured.
            const RECT button = open.ScreenRect(1006);
            const RECT message = open.ScreenRect(QueryDlg::k_nMessageControlId);
            shape.height = box.bottom - box.top;
            shape.buttonGap = box.bottom - button.bottom;
            // A positive value means the message ends above the button's top edge.
            shape.messageBottomGap = button.top - message.bottom;
            shape.dialogBottom = box.bottom;
            shape.message = Text(::GetDlgItem(open.m_hWnd, QueryDlg::k_nMessageControlId));
        };
        Keys({VK_F6});
        query.DoAfxMsgBox(text, MB_OK, 0);
        return shape;
    };
    QXTest::LogCapture log;
    // The trailing line breaks are expected to be stripped: the shown text and the log both read
    // "Saved.".
    const Shape shortOne = measure(L"Saved.\n\n");
    const Shape longOne = measure(L"The card is full. Delete some files on the card, or choose the internal disk in the "
                                  L"settings, and then save the measurement again. Nothing has been lost.");
    int width = 0;
    int height = 0;
    QXDialog::GetScreenDimensions(width, height);
    EXPECT_LT(shortOne.height, 96); // the template's height
    EXPECT_GT(longOne.height, 96);
    // Both boxes end at the screen's bottom edge, so resizing keeps the bottom fixed and moves the
    // top.
    EXPECT_EQ(height, shortOne.dialogBottom);
    EXPECT_EQ(height, longOne.dialogBottom);
    // Equal gaps in both sizes mean the button and message keep fixed distances from the bottom.
    EXPECT_EQ(shortOne.buttonGap, longOne.buttonGap);
    EXPECT_EQ(shortOne.messageBottomGap, longOne.messageBottomGap);
    EXPECT_EQ(L"Saved.", shortOne.message);
    EXPECT_TRUE(log.Contains("Msg:'Saved.'"));
}
