/*
 * Checks a key/value store that keeps its values in one text file under a temporary device root,
 * and the Profile helpers that read entries with a default. Each test gets a fresh root from the
 * fixture, so keys written in one test are missing in the next.
 */
#include "QXLibRegistry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace QXLib;

namespace {
class RegistryStore : public ::testing::Test {
protected:
    // A new root per test, so a key created by one test is gone in the next.
    QXTest::TempDeviceRoot m_root;
};
} // namespace

TEST_F(RegistryStore, MissingKeysAndValuesReadAsFalse)
{
    Registry reg;
    // Opening for reading does not create a key, so on a fresh root this open fails.
    EXPECT_FALSE(reg.Open(2, L"Software\\Quorvane\\Rotavik", Registry::eRead));
    ASSERT_TRUE(reg.Open(2, L"Software\\Quorvane\\Rotavik", Registry::eReadWrite)); // creates the key
    Str text(L"unchanged");
    // A failed read leaves the output argument as it was, which the next check relies on.
    EXPECT_FALSE(reg.GetValue(L"JobClient", text));
    EXPECT_EQ(Str(L"unchanged"), text);
    // Bad input is refused: root 7, an empty path, and a path with an empty segment between two
    // separators.
    EXPECT_FALSE(reg.Open(7, L"x", 1));
    EXPECT_FALSE(reg.Open(2, L"", 2));
    EXPECT_FALSE(reg.Open(2, L"a\\\\b", 2));
}

TEST_F(RegistryStore, ValuesPersistIgnoreCaseAndKeepTheirKind)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.Open(2, L"\\Software\\Quorvane\\FRF", Registry::eReadWrite));
        // The text mixes '=', a backslash, a line break and ']' that the stored text file has to
        // carry unchanged; it is read back below.
        EXPECT_TRUE(reg.SetValue(L"LastName", L"Pump=1 \\ line\nnext]"));
        EXPECT_TRUE(reg.SetValue(L"OnLevel", 80));
    }
    Registry reg; // a leading "\" names the same key; case is ignored
    ASSERT_TRUE(reg.Open(2, L"software\\QUORVANE\\frf\\", Registry::eRead));
    Str text;
    ASSERT_TRUE(reg.GetValue(L"lastname", text));
    EXPECT_EQ(Str(L"Pump=1 \\ line\nnext]"), text);
    int level = 0;
    EXPECT_TRUE(reg.GetValue(L"ONLEVEL", level));
    EXPECT_EQ(80, level);
    EXPECT_FALSE(reg.GetValue(L"OnLevel", text)); // an integer is not a text
    EXPECT_FALSE(reg.SetValue(L"OnLevel", 5));   // opened for reading only
    EXPECT_FALSE(Registry().Open(1, L"Software\\Quorvane\\FRF", Registry::eRead)); // another root

    // Values live in one text file under the root.
    const std::string stored = m_root.ReadFile(Registry::GetStorePath());
    EXPECT_NE(std::string::npos, stored.find("LastName"));
    // An integer is written as "DWORD Name=value" in the file.
    EXPECT_NE(std::string::npos, stored.find("DWORD OnLevel=80"));
}

TEST_F(RegistryStore, ProfileEntriesWithDefaults)
{
    // A missing entry yields the given default, 7. After 3 is written the same call yields 3,
    // while another application name still gets the default.
    EXPECT_EQ(7, Profile::GetInt(L"Quorvane", L"FRF", L"Config", L"AudioOutGain0", 7));
    EXPECT_TRUE(Profile::WriteInt(L"Quorvane", L"FRF", L"Config", L"AudioOutGain0", 3));
    EXPECT_TRUE(Profile::WriteString(L"Quorvane", L"FRF", L"Config", L"Name", L"x"));
    EXPECT_EQ(3, Profile::GetInt(L"Quorvane", L"FRF", L"Config", L"AudioOutGain0", 7));
    EXPECT_EQ(Str(L"x"), Profile::GetString(L"Quorvane", L"FRF", L"Config", L"Name", L"d"));
    EXPECT_EQ(7, Profile::GetInt(L"Quorvane", L"Kalvenor", L"Config", L"AudioOutGain0", 7));
}

