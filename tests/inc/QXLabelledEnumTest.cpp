/*
 * Checks the labelled enumeration table. Entries are added with a name and an optional label, and
 * both are held trimmed and in lower case. Text is turned back into a value by trying the names as
 * prefixes of it, in the order kept in m_arrMatchOrder: longer names first, equal lengths in the
 * order of adding. The tests also cover the current value, lookups of unknown values with their
 * log lines, copying, and allocation failing during an add.
 */
#include "QXLabelledEnum.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using QXLib::Str;

namespace {

enum IcpMode : int { eAuto = 0, eOff = 1, eOn = 2 };
enum UnitType : int { eMetric = 0, eEnglish = 1 };

QXLabelledEnum<IcpMode> IcpTable()
{
    QXLabelledEnum<IcpMode> e;
    e.AddEnum(eAuto, L"Au", L"Automatic");
    e.AddEnum(eOn, L"On", L"On");
    e.AddEnum(eOff, L"Of", L"Off");
    return e;
}

QXLabelledEnum<UnitType> UnitTable()
{
    QXLabelledEnum<UnitType> e;
    e.AddEnum(eMetric, L"Met", L"Metric");
    e.AddEnum(eEnglish, L" Eng\t", L"English ");
    return e;
}

std::vector<int> MatchOrder(const QXLabelledEnum<IcpMode>& e)
{
    std::vector<int> v;
    // m_arrMatchOrder holds entry indices in the order the names are tried.
    for (int i = 0; i < e.m_arrMatchOrder.GetNumElements(); ++i) v.push_back(e.m_arrMatchOrder[i]);
    return v;
}

} // namespace

TEST(QXLabelledEnumTest, EqualLengthNamesKeepTheOrderOfAdding)
{
    const auto e = IcpTable();
    // All three names have two letters, so the order stays that of adding. "Off" still finds eOff
    // because "on" is not a prefix of it.
    EXPECT_EQ(MatchOrder(e), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(e.GetValueFromName(L"Off"), eOff);
    EXPECT_EQ(e.GetValueFromName(L"On"), eOn);
}

TEST(QXLabelledEnumTest, LongerNamesAreTriedFirst)
{
    QXLabelledEnum<IcpMode> e;
    e.AddEnum(eAuto, L"A", nullptr);
    e.AddEnum(eOn, L"Abc", nullptr);
    e.AddEnum(eOff, L"Ab", nullptr);
    // Names of 3, 2 and 1 letters give the order 1, 2, 0, so "abcd" meets "abc" before "ab" or
    // "a".
    EXPECT_EQ(MatchOrder(e), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(e.GetValueFromName(L"abcd"), eOn);
    EXPECT_EQ(e.GetValueFromName(L"abx"), eOff);
    EXPECT_EQ(e.GetValueFromName(L"ax"), eAuto);
}

TEST(QXLabelledEnumTest, TextIsReadByTheNameAtItsStart)
{
    const auto e = UnitTable();
    // The text is trimmed and lowered, then matched by the name at its start. When nothing
    // matches, 0 is returned and the miss is logged, so "M" and "imperial" give eMetric only
    // through that fallback.
    const struct { const wchar_t* text; UnitType expected; bool logged; } cases[] = {
        {L"Metric", eMetric, false},  {L"Met", eMetric, false},     {L"METRIC", eMetric, false},
        {L"  metric \r\n", eMetric, false}, {L"Metropolis", eMetric, false}, {L"english", eEnglish, false},
        {L"M", eMetric, true},         // shorter than every name
        {L"imperial", eMetric, true},  // no name: 0
        {L"", eMetric, true},
    };
    for (const auto& c : cases) {
        QXTest::LogCapture log;
        EXPECT_EQ(e.GetValueFromName(c.text), c.expected) << Str(c.text).ToLPCSTR();
        EXPECT_EQ(log.Contains("Enum name '"), c.logged) << Str(c.text).ToLPCSTR();
    }
    QXTest::LogCapture log;
    // The log line shows the text after trimming and lowering.
    e.GetValueFromName(L" IMPERIAL ");
    EXPECT_TRUE(log.Contains("Enum name 'imperial' not found"));
}

TEST(QXLabelledEnumTest, NamesAndLabelsAreHeldTrimmedInLowerCase)
{
    QXTest::LogCapture log; // also turns trace lines on
    const auto e = UnitTable();
    // This trace line is written while the table is built, so the capture has to exist first.
    EXPECT_TRUE(log.Contains("Add enum 1 = 'eng'/'english'"));
    EXPECT_EQ(e.GetLabel(eMetric), Str(L"metric"));
    EXPECT_EQ(e.GetLabel(eEnglish), Str(L"english"));
    EXPECT_EQ(e.m_arrEnumInfo[1].m_strName, Str(L"eng"));

    QXLabelledEnum<UnitType> noLabel;
    // Without a label, the trimmed and lowered name is used as the label.
    noLabel.AddEnum(eEnglish, L" Eng ", nullptr);
    EXPECT_EQ(noLabel.GetLabel(eEnglish), Str(L"eng"));
}

TEST(QXLabelledEnumTest, EmptyNameMatchesEveryTextLast)
{
    QXLabelledEnum<IcpMode> e;
    // A blank name trims to length zero, so it is tried last and matches any text that no other
    // name starts.
    e.AddEnum(eOn, L"  ", L"Blank");
    e.AddEnum(eOff, L"Of", L"Off");
    EXPECT_EQ(e.GetValueFromName(L"off"), eOff);
    EXPECT_EQ(e.GetValueFromName(L"anything"), eOn);
}

TEST(QXLabelledEnumTest, SetValueAndLabelsOfUnknownValues)
{
    QXTest::LogCapture log;
    auto e = IcpTable();
    EXPECT_EQ(e.m_eCurrentValue, eAuto); // defined start
    EXPECT_TRUE(e.SetValue(eOff));
    EXPECT_EQ(e.GetCurrentLabel(), Str(L"off"));
    EXPECT_EQ(log.CountErrors(), 0);

    // An unknown value is refused, the current value stays eOff, and two log lines name the value.
    EXPECT_FALSE(e.SetValue(static_cast<IcpMode>(9)));
    EXPECT_EQ(e.m_eCurrentValue, eOff);
    EXPECT_TRUE(log.Contains("Enum value 9 not found"));
    EXPECT_TRUE(log.Contains("Cannot set enum to 9"));
    EXPECT_EQ(e.IndexOf(static_cast<IcpMode>(9)), -1);

    log.Clear();
    EXPECT_EQ(e.GetLabel(static_cast<IcpMode>(9)), Str());
    EXPECT_TRUE(log.Contains("Enum value 9 not matched"));

    // With no entries, lookup still returns 0 and logs the empty table.
    QXLabelledEnum<IcpMode> empty;
    EXPECT_EQ(empty.GetValueFromName(L"on"), eAuto);
    EXPECT_TRUE(log.Contains("No enum names defined"));
}

TEST(QXLabelledEnumTest, RepeatedValueIsFoundByItsFirstEntry)
{
    QXLabelledEnum<IcpMode> e;
    e.AddEnum(eOn, L"On", L"On");
    e.AddEnum(eOn, L"Enabled", L"Enabled");
    // Lookup by value stops at the first entry with that value, while both names still lead to
    // eOn.
    EXPECT_EQ(e.IndexOf(eOn), 0);
    EXPECT_EQ(e.GetLabel(eOn), Str(L"on"));
    EXPECT_EQ(e.GetValueFromName(L"enabled"), eOn);
}

TEST(QXLabelledEnumTest, CopyIsIndependent)
{
    const auto original = IcpTable();
    // Adding to and setting the copy must leave the original's tables and value untouched.
    auto copy = original;
    copy.AddEnum(static_cast<IcpMode>(5), L"X", L"Extra");
    copy.SetValue(eOn);
    EXPECT_EQ(original.m_arrEnumInfo.GetNumElements(), 3);
    EXPECT_EQ(original.m_eCurrentValue, eAuto);
    EXPECT_EQ(copy.GetCurrentLabel(), Str(L"on"));
}

TEST(QXLabelledEnumTest, AddWithoutMemoryKeepsTablesConsistent)
{
    for (int failAt : {1, 2}) { // the entry, then the match order
        auto e = IcpTable();
        QXLib::Mem::Instance()->FailAllocationAfter(failAt);
        // Whichever table fails to grow, the entry must be in neither. A kept empty name would
        // catch "zzz" and give 7 instead of the fallback 0.
        e.AddEnum(static_cast<IcpMode>(7), L"", L"Catch all");
        QXLib::Mem::Instance()->FailAllocationAfter(0);
        EXPECT_EQ(e.m_arrEnumInfo.GetNumElements(), 3) << failAt;
        EXPECT_EQ(MatchOrder(e), (std::vector<int>{0, 1, 2})) << failAt;
        EXPECT_EQ(e.GetValueFromName(L"zzz"), eAuto) << failAt;
    }
}
