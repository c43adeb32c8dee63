// The settings list: items by label, the in-place editor's keys, and what the handler hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CeHost.h"
#include "CeInput.h"
#include "QXLibClock.h"
#include "QxConfigListCtrl2.h"

namespace {

// Records every notification as one line.
class Recorder : public ConfigListEditNotifyHandler {
public:
    // Notifications are appended in arrival order, so tests compare whole sequences, order
    // included.
    std::vector<std::string> calls;
    void OnChangeConfigList(int item) override { Add("change", item); }
    void OnChangeConfigList2(int item, int value) override { Add("change2", item, value); }
    void OnChangeActiveItem(int item, int flag) override { Add("active", item, flag); }
    void OnEditorOpened(int item) override { Add("opened", item); }
    void OnEditorClosed(int item) override { Add("closed", item); }
    // Only the latest refusal's limits are kept, joined as min..max; L"1" and L"100" give
    // L"1..100".
    void OnValueRefused(int item, const wchar_t* min, const wchar_t* max) override
    {
        Add("refused", item);
        limits = std::wstring(min) + L".." + max;
    }
    std::wstring limits;

private:
    // Builds "what a", or "what a b" when b is zero or more. Add("change2", 0, 2) gives "change2 0
    // 2". One-number events leave b at -1 and print one number.
    void Add(const char* what, int a, int b = -1)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : ""));
    }
};

// Builds four rows in a fixed order, and the tests index rows by these positions: row 0 Window (a
// choice of three options), row 1 Averages (integer 1 to 100, step 1), row 2 Span (double 0.5 to
// 20.0, step 0.5) and row 3 Name (text).
class ConfigListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock lets the multi-tap test move time with Clock::Advance instead of
        // waiting; TearDown switches it off again.
        QXLib::Clock::SetVirtual(true);
        Ce::ResetForTests();
        Ce::SetUiThread();
        Ce::SetScreenSize(320, 240);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        ASSERT_TRUE(list.Create(&parent, 1001, RECT{0, 0, 200, 150}, 1, &handler));
        ASSERT_TRUE(list.AddListBoxItem(L"Window"));
        for (const wchar_t* option : {L"Hanning", L"Flat top", L"Uniform"})
            ASSERT_TRUE(list.AddOptionToListBoxItem(L"Window", 0, option));
        // Window starts on option 0, Hanning, which the choice test steps from.
        ASSERT_TRUE(list.SetValueAsIndexForListBoxItem(L"Window", 0, 0));
        ASSERT_TRUE(list.AddIntegerItem(L"Averages", 1, 100, 1, L"avg"));
        // The last argument is the number of decimals shown, as with SetDoubleItem: 1 gives "0.5
        // kHz" and 2 gives "2.50 kHz".
        ASSERT_TRUE(list.AddDoubleItem(L"Span", 0.5, 20.0, 0.5, L"kHz", 1));
        ASSERT_TRUE(list.AddTextItem(L"Name", L"A"));
        // Clearing here leaves each test only the calls its own actions cause.
        handler.calls.clear();
    }
    void TearDown() override
    {
        // The list is destroyed before its parent window, the reverse of creation order.
        list.DestroyWindow();
        parent.DestroyWindow();
        Ce::ResetForTests();
        QXLib::Clock::SetVirtual(false);
    }
    // Each key goes as its own WM_KEYDOWN. SendMessage returns only after the list has handled it,
    // so state can be checked right after the call.
    void Keys(std::initializer_list<UINT> keys)
    {
        for (UINT vk : keys)
            list.SendMessage(WM_KEYDOWN, vk, 0);
    }
    // Column 1 holds the shown value with its unit; column 0 holds the label.
    std::wstring ValueCell(int row) const { return std::wstring(static_cast<const wchar_t*>(list.GetItemText(row, 1))); }

    CWnd parent;
    QxConfigListCtrl2 list;
    Recorder handler;
};

TEST_F(ConfigListTest, ItemsAreReadBackByLabelAndShownWithTheirUnits)
{
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_FALSE(list.AddIntegerItem(L"Averages", 0, 1, 1, L"")) << "labels are unique";
    EXPECT_FALSE(list.AddDoubleItem(L"Bad", 2.0, 1.0, 0.1, L"", 1)) << "min above max";

    ASSERT_TRUE(list.SetIntegerItem(L"Averages", 8));
    ASSERT_TRUE(list.SetDoubleItem(L"Span", 2.5, 2));
    int averages = 0;
    double span = 0;
    std::wstring name;
    EXPECT_TRUE(list.GetIntegerItem(L"Averages", averages));
    EXPECT_TRUE(list.GetDoubleItem(L"Span", span));
    EXPECT_TRUE(list.GetTextItem(L"Name", name));
    EXPECT_EQ(8, averages);
    EXPECT_DOUBLE_EQ(2.5, span);
    EXPECT_EQ(L"A", name);
    EXPECT_EQ(L"Span", std::wstring(static_cast<const wchar_t*>(list.GetItemText(2, 0))));
    // Integer cells join value and unit with one space.
    EXPECT_EQ(L"8 avg", ValueCell(1));
    EXPECT_EQ(L"2.50 kHz", ValueCell(2));
    EXPECT_FALSE(list.GetIntegerItem(L"Span", averages)) << "an item is read as its own kind";

    // Choice: out-of-range positions are refused; emptied options leave no choice.
    EXPECT_FALSE(list.SetValueAsIndexForListBoxItem(L"Window", 0, 3));
    // Position 3 was refused because only 0 to 2 exist, so the earlier choice, Hanning, stays.
    EXPECT_EQ(L"Hanning", list.GetSelectedTextFromListBoxItem(L"Window"));
    EXPECT_TRUE(list.RemoveOptionsFromListBoxItem(L"Window", 0));
    EXPECT_EQ(-1, list.GetValueAsIndexFromListBoxItem(L"Window"));
    EXPECT_EQ(-1, list.GetValueAsIndexFromListBoxItem(L"Missing"));

    // Removing a row moves the rows below it up.
    EXPECT_TRUE(list.RemoveItem(L"Averages"));
    EXPECT_FALSE(list.RemoveItem(L"Averages"));
    EXPECT_EQ(3, list.GetItemCount());
    // After the removal the rows are Window, Span and Name. Only row 1, now the number item Span,
    // is a type-in row; row 0 is the choice and row 3 lies past the end.
    EXPECT_TRUE(list.IsTypeInItem(1));
    EXPECT_FALSE(list.IsTypeInItem(0));
    EXPECT_FALSE(list.IsTypeInItem(3));
    list.RemoveAllItems();
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_TRUE(list.AddTextItem(L"Name", L"")) << "a removed label is free again";
}

TEST_F(ConfigListTest, ChoiceStepsWithTheArrowsAndReportsOnEnter)
{
    // Selecting a row reports it as active, with flag 0.
    ASSERT_TRUE(list.SelectItemByIndex(0));
    EXPECT_EQ((std::vector<std::string>{"active 0 0"}), handler.calls);
    handler.calls.clear();

    // Enter opens the editor on the active row.
    Keys({VK_RETURN});
    EXPECT_TRUE(list.IsEditorOpen());
    // From Hanning, two steps down reach Uniform, the last option.
    Keys({VK_DOWN, VK_DOWN});
    EXPECT_EQ(L"Uniform", list.GetEditorText());
    EXPECT_EQ(0, list.GetValueAsIndexFromListBoxItem(L"Window")) << "nothing taken before enter";
    Keys({VK_DOWN}); // wraps to the first
    EXPECT_EQ(L"Hanning", list.GetEditorText());
    // Up wraps back from Hanning to Uniform, index 2, and Enter takes it.
    Keys({VK_UP, VK_RETURN});
    EXPECT_FALSE(list.IsEditorOpen());
    EXPECT_EQ(2, list.GetValueAsIndexFromListBoxItem(L"Window"));
    EXPECT_EQ(L"Uniform", ValueCell(0));
    // On commit the handler hears, after the open, the change, then the change with the new option
    // index, then the close.
    EXPECT_EQ((std::vector<std::string>{"opened 0", "change 0", "change2 0 2", "closed 0"}), handler.calls);
    EXPECT_EQ(0, list.GetActiveItem()) << "the arrows in the editor do not move the row";

    // Without the editor the arrows move the active row.
    handler.calls.clear();
    Keys({VK_DOWN});
    EXPECT_EQ(1, list.GetActiveItem());
    EXPECT_EQ((std::vector<std::string>{"active 1 0"}), handler.calls);
}

TEST_F(ConfigListTest, NumberEntryIsCommittedOnlyInsideItsLimits)
{
    // One key sequence on one row: whether the final Enter takes the result, and what the value
    // cell shows afterwards.
    struct Case {
        int row;
        std::vector<UINT> keys;
        bool taken;
        std::wstring cell;
    };
    // Digits typed on a selected row open the editor and replace the value, so '4','2' on Averages
    // 1 gives 42. With Enter first the old text stays, so three backspaces empty "0.5" before the
    // point is typed. 99 then two right steps gives 100, then stays at 100.
    const Case cases[] = {
        {1, {'4', '2'}, true, L"42 avg"},
        {1, {'1', '0', '1'}, false, L"1 avg"},             // above 100
        {1, {'0'}, false, L"1 avg"},                        // below 1
        {1, {'9', '9', '9', VK_BACK, VK_BACK}, true, L"9 avg"},
        {1, {'9', '9', VK_RIGHT, VK_RIGHT}, true, L"100 avg"}, // the step stops at the limit
        {2, {'1', '2', VK_DECIMAL, '5'}, true, L"12.5 kHz"},
        {2, {VK_RETURN, VK_BACK, VK_BACK, VK_BACK, VK_DECIMAL}, false, L"0.5 kHz"}, // not a number
        {2, {VK_RETURN, VK_BACK, VK_BACK, VK_BACK, VK_SUBTRACT, '1'}, false, L"0.5 kHz"},
        // The plus-minus key turns the sign over; twice gives it back.
        {2, {'3', VK_OEM_MINUS, VK_OEM_MINUS}, true, L"3.0 kHz"},
        // Left and right move by the step and stop at the limits.
        {2, {VK_RETURN, VK_RIGHT, VK_RIGHT, VK_RIGHT}, true, L"2.0 kHz"},
        {2, {VK_RETURN, VK_LEFT, VK_LEFT}, true, L"0.5 kHz"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // Every case starts from Averages 1 and Span 0.5 with one decimal, so the expected cells
        // and limit texts are fixed.
        ASSERT_TRUE(list.SetIntegerItem(L"Averages", 1));
        ASSERT_TRUE(list.SetDoubleItem(L"Span", 0.5, 1));
        ASSERT_TRUE(list.SelectItemByIndex(c.row));
        handler.calls.clear();
        for (UINT vk : c.keys)
            Keys({vk});
        // Every sequence, the digit-only ones included, must leave the editor open before the
        // final Enter.
        ASSERT_TRUE(list.IsEditorOpen());
        EXPECT_EQ(list.GetEditorText(), ValueCell(c.row)) << "the value cell shows what is typed";
        Keys({VK_RETURN});
        EXPECT_EQ(!c.taken, list.IsEditorOpen()) << "a refused value stays in the editor";
        if (c.taken) {
            EXPECT_EQ(c.cell, ValueCell(c.row));
            // calls[0] is the "opened" notification, so the change comes second.
            EXPECT_EQ("change " + std::to_string(c.row), handler.calls.at(1));
        } else {
            EXPECT_EQ((std::vector<std::string>{"opened " + std::to_string(c.row), "refused " + std::to_string(c.row)}),
                      handler.calls)
                << "nothing taken, the refusal told";
            // The integer shows its limits as "1..100"; Span shows them with its one decimal,
            // "0.5..20.0".
            EXPECT_EQ(c.row == 1 ? L"1..100" : L"0.5..20.0", handler.limits) << "limits as the item shows values";
            // Escape drops the refused text and the cell shows the committed value again.
            Keys({VK_ESCAPE});
            EXPECT_EQ(c.cell, ValueCell(c.row));
        }
    }
    // Each case reset Averages to 1 and the last case edits Span, so 1 is what must remain.
    int averages = 0;
    ASSERT_TRUE(list.GetIntegerItem(L"Averages", averages));
    EXPECT_EQ(1, averages);
}

TEST_F(ConfigListTest, EscapeCancelsAndTextTakesMultiTapLetters)
{
    // Key '2' is given the characters "2ABC"; presses within the multi-tap time step through them
    // in order.
    list.SetAlphaChars(2, L"2ABC");
    ASSERT_TRUE(list.SelectItemByIndex(3));
    handler.calls.clear();

    // Escape after typing closes the editor and reports only opened and closed, with no change.
    Keys({VK_RETURN, '2', '2', VK_ESCAPE});
    EXPECT_FALSE(list.IsEditorOpen());
    EXPECT_EQ(L"A", ValueCell(3));
    EXPECT_EQ((std::vector<std::string>{"opened 3", "closed 3"}), handler.calls);

    // The same key in time steps the character; a pause starts a new one.
    Keys({VK_RETURN, VK_BACK, '2', '2', '2'});
    // Backspace cleared "A"; three presses of '2' give '2', then 'A', then 'B'.
    EXPECT_EQ(L"B", list.GetEditorText());
    // Advancing by exactly k_nMultiTapMs already counts as a pause, so the next '2' starts a new
    // character.
    QXLib::Clock::Advance(QxConfigListCtrl2::k_nMultiTapMs);
    Keys({'2', '1', VK_RETURN});
    std::wstring name;
    ASSERT_TRUE(list.GetTextItem(L"Name", name));
    EXPECT_EQ(L"B21", name) << "keys without letters type their digit";

    // CloseEditor drops what was typed.
    Keys({'2'});
    ASSERT_TRUE(list.IsEditorOpen());
    list.CloseEditor();
    EXPECT_FALSE(list.IsEditorOpen());
    ASSERT_TRUE(list.GetTextItem(L"Name", name));
    EXPECT_EQ(L"B21", name);
}

TEST_F(ConfigListTest, DrawingIsHeldWhileRedrawIsOff)
{
    // wParam 0 turns redraw off, and the items below are changed without painting.
    list.SendMessage(WM_SETREDRAW, 0, 0);
    EXPECT_FALSE(list.IsRedrawOn());
    list.RemoveAllItems();
    ASSERT_TRUE(list.AddIntegerItem(L"Averages", 1, 100, 1, L""));
    list.SendMessage(WM_SETREDRAW, 1, 0);
    EXPECT_TRUE(list.IsRedrawOn());
    RECT update{};
    EXPECT_TRUE(::GetUpdateRect(list.m_hWnd, &update, FALSE)) << "the whole list is drawn again";
}

} // namespace
