// Typed access to the settings store: names, defaults for missing or unusable items, the
// exact texts the store writes, and enum items.

#include "QXSetupManager.h"
#include "SettingsTestSupport.h"

#include <climits>
#include <cmath>

namespace {

using SettingsTest::SettingsFixture;

enum TestUnit { eMet = 0, eEng = 1 };

// Each enum value gets a short and a long label; SetEnum stores the long label in lower case,
// "english" for eEng.
QXLabelledEnum<TestUnit> UnitTable()
{
    QXLabelledEnum<TestUnit> table;
    table.AddEnum(eMet, L"Met", L"Metric");
    table.AddEnum(eEng, L"Eng", L"English");
    return table;
}

class QXSetupManagerTest : public SettingsFixture {
protected:
    // As at start-up: the file (absent here) is read before anything is set.
    QXSetupManagerTest() { m_store.Reload(); }

    void ExpectItem(const wchar_t* name, const wchar_t* value, int type)
    {
        EXPECT_EQ(QXLib::Str(value), m_store.GetItemValue(name)) << QXLib::Str(name).ToUtf8();
        EXPECT_EQ(type, m_store.GetItemType(name)) << QXLib::Str(name).ToUtf8();
    }

    QXSetupManager m_store;
};

TEST_F(QXSetupManagerTest, NamesIgnoreCaseAndSurroundingBlanks)
{
    m_store.SetInt(L"AutoStoreTime", 5);
    // The lookup name differs in case and has a trailing blank, yet finds the item stored as
    // AutoStoreTime.
    EXPECT_EQ(5, m_store.GetInt(L"AUTOSTORETIME ", 0));
    ExpectItem(L"  autostoretime", L"5", QXSetupManager::eTypeInteger);
}

TEST_F(QXSetupManagerTest, MissingItemsTakeTheDefaultInMemoryOnly)
{
    // Each getter on a missing item returns the default and stores it with the matching type, but
    // only in memory; the file is never created.
    EXPECT_EQ(7, m_store.GetInt(L"Count", 7));
    EXPECT_DOUBLE_EQ(0.5, m_store.GetFloat(L"Delay", 0.5));
    EXPECT_TRUE(m_store.GetBool(L"Flag", true));
    // Readable although the file could not be loaded.
    ExpectItem(L"count", L"7", QXSetupManager::eTypeInteger);
    ExpectItem(L"delay", L"0.5", QXSetupManager::eTypeFloat);
    ExpectItem(L"flag", L"True", QXSetupManager::eTypeEnum);
    EXPECT_FALSE(SetupFileExists());
}

TEST_F(QXSetupManagerTest, SettersWriteTheStoreTexts)
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    // Floats are stored with six significant digits in %g style, so 1.234567e6 becomes
    // "1.23457e+06" and 2.0 becomes "2".
    for (const Case& c : {Case{1.234567e6, L"1.23457e+06"}, Case{2.0, L"2"}, Case{0.5, L"0.5"}, Case{-2.5, L"-2.5"}}) {
        m_store.SetFloat(L"f", c.value);
        ExpectItem(L"f", c.text, QXSetupManager::eTypeFloat);
    }
    m_store.SetBool(L"b", true);
    ExpectItem(L"b", L"True", QXSetupManager::eTypeEnum);
    m_store.SetBool(L"b", false);
    ExpectItem(L"b", L"False", QXSetupManager::eTypeEnum);
    m_store.SetInt(L"i", -42);
    ExpectItem(L"i", L"-42", QXSetupManager::eTypeInteger);
    EXPECT_EQ(-42, m_store.GetInt(L"i", 0));
}

TEST_F(QXSetupManagerTest, IntegerTexts)
{
    struct Case {
        const wchar_t* text;
        int expected; // -1000 stands for "the default, which replaces the text"
    };
    constexpr int k_nDefault = -1000;
    // Texts are trimmed; 0x or 0X means hex, a leading 0 still means decimal (010 is 10),
    // out-of-range values clamp to INT_MAX or INT_MIN, and trailing junk, a lone sign or prefix,
    // or a fraction is rejected.
    const Case cases[] = {
        {L"5", 5}, {L" 42 ", 42}, {L"-5", -5}, {L"+12", 12}, {L"0x10", 16}, {L"0XfF", 255}, {L"-0x10", -16},
        {L"010", 10}, {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}, {L"abc", k_nDefault},
        {L"12abc", k_nDefault}, {L"", k_nDefault}, {L"-", k_nDefault}, {L"0x", k_nDefault}, {L"1.5", k_nDefault},
        {L"0xg", k_nDefault},
    };
    for (const Case& c : cases) {
        m_store.SetItem(L"n", c.text, QXSetupManager::eTypeInteger);
        EXPECT_EQ(c.expected, m_store.GetInt(L"n", k_nDefault)) << QXLib::Str(c.text).ToUtf8();
        if (c.expected == k_nDefault) {
            // A rejected text is replaced by the default's text, here "-1000".
            EXPECT_EQ(QXLib::Str(L"-1000"), m_store.GetItemValue(L"n")) << QXLib::Str(c.text).ToUtf8();
        }
    }
}

TEST_F(QXSetupManagerTest, FloatTexts)
{
    struct Case {
        const wchar_t* text;
        double expected; // 99 stands for "the default, which replaces the text"
    };
    constexpr double k_dDefault = 99.0;
    // Signs, a bare fraction and exponents are read; nan, inf, an overflowing 1e999 and trailing
    // junk are rejected.
    const Case cases[] = {
        {L"-2.5", -2.5}, {L"2", 2.0}, {L"+.5", 0.5}, {L"1e3", 1000.0}, {L" 3.25 ", 3.25}, {L"abc", k_dDefault},
        {L".", k_dDefault}, {L"nan", k_dDefault}, {L"-nan", k_dDefault}, {L"inf", k_dDefault}, {L"1e999", k_dDefault},
        {L"1.5x", k_dDefault}, {L"", k_dDefault},
    };
    for (const Case& c : cases) {
        m_store.SetItem(L"x", c.text, QXSetupManager::eTypeFloat);
        EXPECT_DOUBLE_EQ(c.expected, m_store.GetFloat(L"x", k_dDefault)) << QXLib::Str(c.text).ToUtf8();
        if (c.expected == k_dDefault) {
            EXPECT_EQ(QXLib::Str(L"99"), m_store.GetItemValue(L"x")) << QXLib::Str(c.text).ToUtf8();
        }
    }
}

TEST_F(QXSetupManagerTest, BooleanWords)
{
    // Boolean words are matched without regard to case, and "1" and "0" count as words too.
    for (const wchar_t* word : {L"true", L"ON", L"Yes", L"1", L"Enabled", L"True"}) {
        m_store.SetItem(L"b", word, QXSetupManager::eTypeEnum);
        EXPECT_TRUE(m_store.GetBool(L"b", false)) << QXLib::Str(word).ToUtf8();
    }
    for (const wchar_t* word : {L"false", L"Off", L"NO", L"0", L"disabled"}) {
        m_store.SetItem(L"b", word, QXSetupManager::eTypeEnum);
        EXPECT_FALSE(m_store.GetBool(L"b", true)) << QXLib::Str(word).ToUtf8();
    }
    QXTest::LogCapture log;
    // An unknown word gives the default and a log line, but unlike a rejected number the stored
    // text is kept.
    m_store.SetItem(L"b", L"maybe", QXSetupManager::eTypeEnum);
    EXPECT_TRUE(m_store.GetBool(L"b", true));
    EXPECT_TRUE(log.Contains("Value 'maybe' unrecognised for param 'b' - use default"));
    ExpectItem(L"b", L"maybe", QXSetupManager::eTypeEnum);
}

TEST_F(QXSetupManagerTest, WrongTypeGivesDefaultAndKeepsTheItem)
{
    // Reading an item with a getter of another type logs its type code (1 for Integer, 2 for
    // Float) and returns the default, and the item itself is not changed.
    m_store.SetItem(L"Item", L"1", QXSetupManager::eTypeInteger);
    m_store.SetItem(L"Real", L"1.5", QXSetupManager::eTypeFloat);
    QXTest::LogCapture log;
    EXPECT_FALSE(m_store.GetBool(L"Item", false));
    EXPECT_TRUE(log.Contains("Param 'Item' is type 1 (expected ENUM)"));
    EXPECT_EQ(3, m_store.GetInt(L"Real", 3));
    EXPECT_TRUE(log.Contains("Param 'Real' is type 2 (expected INTEGER)"));
    EXPECT_DOUBLE_EQ(4.0, m_store.GetFloat(L"Item", 4.0));
    EXPECT_TRUE(log.Contains("Param 'Item' is type 1 (expected FLOAT)"));
    ExpectItem(L"item", L"1", QXSetupManager::eTypeInteger);
    ExpectItem(L"real", L"1.5", QXSetupManager::eTypeFloat);

    // An item of type 0 (an unknown type word in the file) counts as missing.
    m_store.SetItem(L"Old", L"xyz", QXSetupManager::eTypeNone);
    // A type 0 item counts as missing, so the default replaces it and takes the Integer type.
    EXPECT_EQ(8, m_store.GetInt(L"Old", 8));
    ExpectItem(L"old", L"8", QXSetupManager::eTypeInteger);
}

TEST_F(QXSetupManagerTest, EnumItemsReadBackOnlyInTheStoredLabel)
{
    QXLabelledEnum<TestUnit> table = UnitTable();
    table.SetValue(eEng);
    m_store.SetEnum(L"UnitType", table);
    ExpectItem(L"unittype", L"english", QXSetupManager::eTypeEnum);

    {
        QXTest::LogCapture log;
        QXLabelledEnum<TestUnit> read = UnitTable();
        m_store.GetEnum(L"UnitType", read, eMet);
        EXPECT_EQ(eEng, read.m_eCurrentValue);
        EXPECT_EQ(0, log.CountErrors());
    }
    // Only the exact stored label "english" matches: the short label, extra letters, another case
    // and an empty text all give the default and a log line, and the text stays as it is.
    for (const wchar_t* text : {L"eng", L"englishx", L"English", L""}) {
        m_store.SetItem(L"UnitType", text, QXSetupManager::eTypeEnum);
        QXTest::LogCapture log;
        QXLabelledEnum<TestUnit> read = UnitTable();
        read.m_eCurrentValue = eEng;
        m_store.GetEnum(L"UnitType", read, eMet);
        EXPECT_EQ(eMet, read.m_eCurrentValue) << QXLib::Str(text).ToUtf8();
        EXPECT_TRUE(log.Contains("Cannot set 'UnitType' to enum '" + QXLib::Str(text).ToUtf8() + "', use default"));
        ExpectItem(L"unittype", text, QXSetupManager::eTypeEnum);
    }
}

TEST_F(QXSetupManagerTest, EnumItemsMissingOrOfAnotherType)
{
    QXLabelledEnum<TestUnit> read = UnitTable();
    // A missing enum item is created from the default's long label in lower case.
    m_store.GetEnum(L"Missing", read, eEng);
    EXPECT_EQ(eEng, read.m_eCurrentValue);
    ExpectItem(L"missing", L"english", QXSetupManager::eTypeEnum);

    // The type error is written once per enum type; the default every time.
    m_store.SetItem(L"Wrong", L"1", QXSetupManager::eTypeInteger);
    QXTest::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        read.m_eCurrentValue = eMet;
        m_store.GetEnum(L"Wrong", read, eEng);
        EXPECT_EQ(eEng, read.m_eCurrentValue);
    }
    // Two reads of the wrong-typed item log one type error.
    EXPECT_EQ(1, log.Count("(expected ENUM)"));
    ExpectItem(L"wrong", L"1", QXSetupManager::eTypeInteger);
}

TEST_F(QXSetupManagerTest, SavingAnEmptyStoreLeavesTheFile)
{
    // With nothing to save, Save succeeds and the file, even one that is not XML, is left
    // untouched.
    ASSERT_TRUE(WriteSetupFile("not even XML"));
    EXPECT_TRUE(m_store.Save());
    EXPECT_EQ("not even XML", ReadSetupFile());
}

TEST_F(QXSetupManagerTest, ReloadDiscardsUnsavedItems)
{
    m_store.SetInt(L"Kept", 1);
    ASSERT_TRUE(m_store.Save());
    m_store.SetInt(L"Unsaved", 2);
    m_store.SetInt(L"Kept", 3);
    // Reload drops both the new item and the unsaved change, bringing Kept back to its saved 1.
    EXPECT_TRUE(m_store.Reload());
    EXPECT_EQ(1, m_store.GetInt(L"Kept", 0));
    EXPECT_EQ(0, m_store.GetItemType(L"Unsaved"));
}

TEST_F(QXSetupManagerTest, InstanceIsOneStore)
{
    QXSetupManager* store = QXSetupManager::Instance();
    ASSERT_NE(nullptr, store);
    // Each call returns the same store.
    EXPECT_EQ(store, QXSetupManager::Instance());
}

} // namespace
