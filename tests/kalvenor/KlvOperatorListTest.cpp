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
