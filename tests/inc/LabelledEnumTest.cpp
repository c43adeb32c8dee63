/*
 * Tests LabelledEnum on a table of trigger sources. The tests cover lookup between values, labels
 * and positions, and case-insensitive matching of text that begins with a label, where the longest
 * label wins. They also cover the fallback to the first entry and its log messages, filling and
 * reading back a FakeConfigList item, binding to an outside variable across copies and array
 * resizes, labels loaded by string id, and a failed allocation during AddLabel. QXTest::LogCapture
 * collects the log lines each block checks.
 */
#include "LabelledEnum.h"

#include "FakeConfigList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using QXLib::Str;

namespace {

// eFreeRun is 7 and is added first, so entry zero has value 7, not 0; the tests can then tell a
// fallback to the first entry apart from a plain zero.
enum TrigSource : int { eFreeRun = 7, eTTL = 1, eExternal = 2 };

// The trigger-source table of the acquisition parameters, with a second text for TTL.
void AddTriggerLabels(LabelledEnum<TrigSource>& e)
{
    e.AddLabel(eFreeRun, L"F", L"Free Run");
    e.AddLabel(eTTL, L"T", L"TTL");
    e.AddLabel(eExternal, L"E", L"External");
    // eTTL is added twice, which gives four entries with two sharing a value: GetIndex(eTTL) finds
    // position 1, and GetValueFromIndex(3) returns eTTL.
    e.AddLabel(eTTL, L"L", L"Laser Tach");
}

class LabelledEnumTest : public ::testing::Test {
protected:
    void SetUp() override { AddTriggerLabels(m_enum); }
    // Starts at eExternal; m_enum is bound to it, so the table reads and writes this variable.
    TrigSource m_eSource = eExternal;
    LabelledEnum<TrigSource> m_enum{&m_eSource};
    FakeConfigList m_list;
};

std::wstring W(const wchar_t* s) { return s; }

} // namespace

TEST_F(LabelledEnumTest, TextsAndValues)
{
    EXPECT_EQ(m_enum.GetNumEntries(), 4);
    EXPECT_EQ(m_enum.GetValueFromString(L"Free Run"), eFreeRun);
    // Lower-case "laser tach" still finds the second eTTL entry, so the match ignores case.
    EXPECT_EQ(m_enum.GetValueFromString(L"laser tach"), eTTL);
    EXPECT_EQ(m_enum.GetValueFromString(L"TTL"), eTTL);
    EXPECT_EQ(W(m_enum.GetLabel(eTTL)), L"TTL");
    EXPECT_EQ(m_enum.GetIndex(eTTL), 1);
    EXPECT_EQ(m_enum.GetValueFromIndex(3), eTTL);
    EXPECT_EQ(W(m_enum.GetCurrentLabel()), L"External");
    EXPECT_EQ(m_enum.GetCurrentValue(), eExternal);
}

TEST_F(LabelledEnumTest, LongestMatchLabelWins)
{
    enum Coupling { eICP = 0, eAC = 1, eDC = 2, eDCOnly = 3 };
    LabelledEnum<Coupling> coupling;
    coupling.AddLabel(eAC, L"AC");
    coupling.AddLabel(eICP, L"ICP");
    coupling.AddLabel(eDC, L"DC");
    coupling.AddLabel(eDCOnly, L"DC Only");
    EXPECT_EQ(coupling.GetValueFromString(L"DC Only"), eDCOnly);
    EXPECT_EQ(coupling.GetValueFromString(L"dc only"), eDCOnly);
    EXPECT_EQ(coupling.GetValueFromString(L"DC"), eDC);
    // "DC Onl" does not begin with "DC Only" but does begin with "DC", so eDC wins; a label
    // matches only when the text starts with it.
    EXPECT_EQ(coupling.GetValueFromString(L"DC Onl"), eDC);

    enum Detection { eRms = 0, ePeak = 1, ePkPk = 2 };
    LabelledEnum<Detection> detection;
    detection.AddLabel(ePeak, L"Pe");
    detection.AddLabel(ePkPk, L"PkPk");
    detection.AddLabel(eRms, L"Rms");
    detection.AddLabel(ePkPk, L"Rms+");
    EXPECT_EQ(detection.GetValueFromString(L"PkPk"), ePkPk);
    EXPECT_EQ(detection.GetValueFromString(L"Peak"), ePeak);
    // "Rms+Time" begins with both "Rms" and "Rms+"; the longer "Rms+" wins and gives ePkPk.
    EXPECT_EQ(detection.GetValueFromString(L"Rms+Time"), ePkPk);
    EXPECT_EQ(detection.GetValueFromString(L"Rmsvalue"), eRms);

    // Equal lengths: the one added first is tried first.
    LabelledEnum<Detection> tie;
    tie.AddLabel(ePeak, L"P");
    tie.AddLabel(ePkPk, L"p");
    // "Pk" begins with both "P" and "p" once case is ignored; ePeak wins because its label was
    // added first.
    EXPECT_EQ(tie.GetValueFromString(L"Pk"), ePeak);
}

TEST_F(LabelledEnumTest, UnmatchedTextGivesEntryZero)
{
    const struct { const wchar_t* text; bool logged; } cases[] = {
        {L"Quadrature", true},
        {L"", false},
        {L" Free Run", false}, // a leading blank means "not given"
        {nullptr, false},
    };
    for (const auto& c : cases) {
        QXTest::LogCapture log;
        m_eSource = eExternal;
        // Each unmatched text sets the variable to entry zero's value (eFreeRun, 7). Only
        // non-empty text without a leading blank is logged; empty, blank-led and null text fall
        // back silently.
        m_enum.SetValueFromString(c.text);
        EXPECT_EQ(m_eSource, eFreeRun);
        EXPECT_EQ(log.Contains("Invalid string parameter: "), c.logged);
    }
    QXTest::LogCapture log;
    m_enum.GetValueFromString(L"Quadrature");
    EXPECT_TRUE(log.Contains("Invalid string parameter: Quadrature"));
}

TEST_F(LabelledEnumTest, BadValuesAndIndexes)
{
    QXTest::LogCapture log;
    // An unknown value such as 42 falls back to the first label without logging an error, while
    // GetIndex reports -1.
    EXPECT_EQ(W(m_enum.GetLabel(static_cast<TrigSource>(42))), L"Free Run");
    EXPECT_EQ(m_enum.GetIndex(static_cast<TrigSource>(42)), -1);
    EXPECT_EQ(log.CountErrors(), 0);

    EXPECT_EQ(m_enum.GetValueFromIndex(-1), eFreeRun);
    EXPECT_EQ(m_enum.GetValueFromIndex(4), eFreeRun);
    // Indexes -1 and 4 lie outside 0..3; each returns the first value and logs one message.
    EXPECT_EQ(log.Count("Failed to match string"), 2);
}

TEST(LabelledEnumEmptyTest, EmptyTableAnswersNeutrally)
{
    QXTest::LogCapture log;
    TrigSource variable = eTTL;
    // Bound to a variable but with no labels, so each lookup logs the empty-table message with its
    // argument appended and answers "", -1 or 0.
    LabelledEnum<TrigSource> e(&variable);
    EXPECT_EQ(W(e.GetLabel(eTTL)), L"");
    EXPECT_TRUE(log.Contains("Order array is empty! 1"));
    EXPECT_EQ(e.GetIndex(eTTL), -1);
    EXPECT_TRUE(log.Contains("Order array is empty!"));
    EXPECT_EQ(static_cast<int>(e.GetValueFromString(L"TTL")), 0);
    EXPECT_TRUE(log.Contains("Order array is empty! TTL"));

    FakeConfigList list;
    list.AddListBoxItem(L"Trigger");
    list.AddOptionToListBoxItem(L"Trigger", 0, L"stale");
    // Populating from an empty table still clears the stale option and leaves nothing chosen.
    e.PopulateListBoxItem(L"Trigger", 0, list);
    EXPECT_TRUE(list.At(L"Trigger").options.empty());
    EXPECT_EQ(list.At(L"Trigger").chosen, -1);
    EXPECT_TRUE(log.Contains("Order array is empty! Trigger"));
}

TEST_F(LabelledEnumTest, FillsAndReadsBackAChoiceItem)
{
    m_list.AddListBoxItem(L"Trigger");
    m_enum.PopulateListBoxItem(L"Trigger", 0, m_list);
    const auto& item = m_list.At(L"Trigger");
    EXPECT_EQ(item.options, (std::vector<std::wstring>{L"Free Run", L"TTL", L"External", L"Laser Tach"}));
    // Options are the long texts in the order they were added, and the choice is 2 because the
    // bound value is eExternal.
    EXPECT_EQ(item.chosen, 2);

    m_list.SetValueAsIndexForListBoxItem(L"Trigger", 0, 3);
    // Reads back the item that the last PopulateListBoxItem filled. Position 3, "Laser Tach",
    // yields eTTL, so the read-back goes by position and not by text.
    m_enum.UpdateFromListBoxItem(m_list);
    EXPECT_EQ(m_eSource, eTTL);

    // Refilling replaces the options; a value no entry holds chooses nothing.
    m_eSource = static_cast<TrigSource>(42);
    m_enum.PopulateListBoxItem(L"Trigger", 0, m_list);
    EXPECT_EQ(m_list.At(L"Trigger").options.size(), 4u);
    // Value 42 matches no entry, so the item gets choice -1; reading back -1 then leaves the
    // variable as it was.
    EXPECT_EQ(m_list.At(L"Trigger").chosen, -1);
    m_enum.UpdateFromListBoxItem(m_list); // no choice: unchanged
    EXPECT_EQ(m_eSource, static_cast<TrigSource>(42));
}

TEST_F(LabelledEnumTest, UpdateBeforePopulateDoesNothing)
{
    m_list.AddListBoxItem(L"Trigger");
    m_list.AddOptionToListBoxItem(L"Trigger", 0, L"x");
    m_list.SetValueAsIndexForListBoxItem(L"Trigger", 0, 0);
    m_enum.UpdateFromListBoxItem(m_list);
    // No PopulateListBoxItem has run yet, so the update has no item to read and the bound value
    // stays eExternal.
    EXPECT_EQ(m_eSource, eExternal);
}

TEST(LabelledEnumBindingTest, BindingAndCopies)
{
    LabelledEnum<TrigSource> unbound;
    // An unbound object keeps its own value, which starts at 0; adding the first label then sets
    // it to that label's value.
    EXPECT_EQ(static_cast<int>(unbound.GetCurrentValue()), 0); // defined start
    AddTriggerLabels(unbound);
    EXPECT_EQ(unbound.GetCurrentValue(), eFreeRun); // then the first value of the table
    unbound.SetValueFromString(L"TTL");
    EXPECT_EQ(unbound.GetCurrentValue(), eTTL);

    TrigSource variable = eExternal;
    // A null pointer is refused and returns false; binding to a variable then reads that
    // variable's current value.
    EXPECT_FALSE(unbound.SetValuePtr(nullptr));
    EXPECT_TRUE(unbound.SetValuePtr(&variable));
    EXPECT_EQ(unbound.GetCurrentValue(), eExternal);

    // A copy of a bound object refers to the same variable.
    LabelledEnum<TrigSource> boundCopy(unbound);
    // The copy uses the same pointer, so writing through it changes variable; "Free" resolves to
    // eFreeRun.
    boundCopy.SetValueFromString(L"Free");
    EXPECT_EQ(variable, eFreeRun);

    // A copy of an object bound to its own value gets its own value.
    LabelledEnum<TrigSource> own;
    AddTriggerLabels(own);
    own.SetValueFromString(L"E");
    LabelledEnum<TrigSource> ownCopy;
    // The assigned copy gets its own value holding eExternal, and later writes to it leave the
    // original alone.
    ownCopy = own;
    EXPECT_EQ(ownCopy.GetCurrentValue(), eExternal);
    ownCopy.SetValueFromString(L"TTL");
    EXPECT_EQ(own.GetCurrentValue(), eExternal);
    EXPECT_EQ(ownCopy.GetCurrentValue(), eTTL);
}

TEST(LabelledEnumBindingTest, ArrayOfUnboundTablesBoundAfterwards)
{
    // The owners size such an array once and bind each element to their own variable.
    TrigSource ranges[2] = {eTTL, eExternal};
    // Elements start unbound and are bound one by one.
    QXLib::Array<LabelledEnum<TrigSource>> arr(2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(arr[i].SetValuePtr(&ranges[i]));
        AddTriggerLabels(arr[i]);
    }
    // Growing the array to 3 keeps the first two bound to ranges, and the new third element holds
    // its own value.
    ASSERT_TRUE(arr.SetNumElements(3)); // elements survive a resize still bound
    arr[1].SetValueFromString(L"Free");
    EXPECT_EQ(ranges[1], eFreeRun);
    AddTriggerLabels(arr[2]);
    arr[2].SetValueFromString(L"L"); // bound to its own value, inside the new block
    EXPECT_EQ(arr[2].GetCurrentValue(), eTTL);
}

TEST(LabelledEnumStringIdTest, LoadsLabelsByStringId)
{
    QXLib::Str::SetStringLoader([](unsigned id, int, Str& out) {
        if (id != 100) return false;
        out = L"Rising";
        return true;
    });
    QXTest::LogCapture log;
    LabelledEnum<TrigSource> e;
    e.AddLabel(eTTL, 100u);
    e.AddLabel(eExternal, 101u);
    // The loader succeeds only for id 100, so the label for 101 is not added and is logged once.
    // Resetting the loader afterwards does not affect labels already loaded.
    QXLib::Str::SetStringLoader(nullptr);
    EXPECT_EQ(e.GetNumEntries(), 1);
    EXPECT_EQ(W(e.GetLabel(eTTL)), L"Rising");
    EXPECT_EQ(e.GetValueFromString(L"rising edge"), eTTL);
    EXPECT_EQ(log.Count("LoadString failed"), 1);
}

TEST(LabelledEnumMemoryTest, FailedAddKeepsTheTableWhole)
{
    for (int failAt = 1; failAt <= 4; ++failAt) {
        LabelledEnum<TrigSource> e;
        e.AddLabel(eTTL, L"T", L"TTL");
        // Failing an allocation at each of the first four points during the second AddLabel leaves
        // the first entry whole and the table at one entry.
        QXLib::Mem::Instance()->FailAllocationAfter(failAt);
        e.AddLabel(eExternal, L"E", L"External");
        QXLib::Mem::Instance()->FailAllocationAfter(0);
        EXPECT_EQ(e.GetNumEntries(), 1) << failAt;
        EXPECT_EQ(e.GetValueFromString(L"External"), eTTL) << failAt;
        EXPECT_EQ(W(e.GetLabel(eTTL)), L"TTL") << failAt;
    }
}
