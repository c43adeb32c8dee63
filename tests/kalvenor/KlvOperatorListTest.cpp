// The operator list file: a missing file, adding with trimming and the case-blind duplicate
// test, deleting every matching line, and a file that cannot be read.

#include <gtest/gtest.h>

#include "KlvOperatorList.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

class KlvOperatorListTest : public ::testing::Test {
protected:
    std::vector<QXLib::Str> Entries() const
    {
        std::vector<QXLib::Str> entries;
        EXPECT_TRUE(m_list.GetEntries(entries));
        return entries;
    }

    QXTest::TempDeviceRoot m_root;
    const QXLib::Str m_strPath = L"\\Internal Disk\\Kalv\\OperatorID.txt";
    KlvOperatorList m_list{m_strPath};
};

} // namespace

TEST_F(KlvOperatorListTest, AMissingFileIsAnEmptyListAndTheFirstAddCreatesIt)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Kalv\\keep", ""));
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(m_list.Add(L"Bob"));
    EXPECT_EQ(m_root.ReadFile(m_strPath), "Bob");
}

TEST_F(KlvOperatorListTest, AddTrimsAndRefusesEmptyAndDuplicateIds)
{
    ASSERT_TRUE(m_root.WriteFile(m_strPath, "Bob\n  Eve  "));
    EXPECT_FALSE(m_list.Add(L"bob"));
    EXPECT_FALSE(m_list.Add(L"   "));
    EXPECT_TRUE(m_list.Add(L"  Ann "));
    // A stored line with blanks is listed as it stands and a trimmed id does not match it.
    EXPECT_TRUE(m_list.Add(L"Eve"));
    EXPECT_EQ(m_root.ReadFile(m_strPath), "Bob\n  Eve  \nAnn\nEve");
    const std::vector<QXLib::Str> entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], L"  Eve  ");
}

TEST_F(KlvOperatorListTest, RemoveDropsEveryLineEqualToTheIdInAnyCase)
{
    ASSERT_TRUE(m_root.WriteFile(m_strPath, "Bob\nAnn\nBOB\n\nEve"));
    EXPECT_TRUE(m_list.Remove(L"bob"));
    EXPECT_EQ(m_root.ReadFile(m_strPath), "Ann\n\nEve\n");
    const std::vector<QXLib::Str> entries = Entries(); // blank lines are not listed
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], L"Ann");
    EXPECT_EQ(entries[1], L"Eve");
}

TEST_F(KlvOperatorListTest, AFileThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(m_root.WriteFile(m_strPath + L"\\inner", "x")); // a folder where the file should be
    std::vector<QXLib::Str> entries;
    EXPECT_FALSE(m_list.GetEntries(entries));
    EXPECT_FALSE(m_list.Add(L"Bob"));
    EXPECT_FALSE(m_list.Remove(L"Bob"));
    EXPECT_EQ(m_root.ReadFile(m_strPath + L"\\inner"), "x");
}

// Every entry that is not removed comes back as it was read, whatever the file's encoding.
TEST_F(KlvOperatorListTest, ChangesKeepEveryOtherEntryAsItWasRead)
{
    struct Case {
        const char* what;
        std::string file;
        bool add; // else remove
        const wchar_t* id;
        std::vector<QXLib::Str> after;
        std::string start; // how the rewritten file starts
    };
    const std::string utf16Lukasz("\xFF\xFE\x41\x01u\0k\0a\0s\0z\0", 14);
    const Case cases[] = {
        {"UTF-16 list, add", utf16Lukasz, true, L"Eve", {L"\u0141ukasz", L"Eve"}, "\xFF\xFE"},
        {"UTF-8 list with a mark, remove", "\xEF\xBB\xBF\xC5\x81" "a\n", false, L"Bob", {L"\u0141a"}, "\xEF\xBB\xBF\xC5\x81"},
        {"8-bit list, add beyond Latin-1", "Bob\n\xE9ve", true, L"\u0141ukasz", {L"Bob", L"\u00E9ve", L"\u0141ukasz"}, "\xFF\xFE"},
        {"8-bit list that would start like a mark", "Bob\n\xEF\xBB\xBFx", false, L"Bob", {L"\u00EF\u00BB\u00BFx"}, "\xFF\xFE"},
        {"a line with a CR of its own", "A\r\r\nBob", false, L"bob", {L"A\r"}, "A\r\r\n"},
        {"8-bit list stays 8-bit", "Bob\n\xE9ve\n", true, L"Ann", {L"Bob", L"\u00E9ve", L"Ann"}, "Bob\n\xE9ve\n\nAnn"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_root.WriteFile(m_strPath, c.file));
        EXPECT_TRUE(c.add ? m_list.Add(c.id) : m_list.Remove(c.id)) << c.what;
        EXPECT_EQ(Entries(), c.after) << c.what;
        EXPECT_EQ(m_root.ReadFile(m_strPath).substr(0, c.start.size()), c.start) << c.what;
    }
}
