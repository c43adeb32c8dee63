// The FRF file page's own file rules: what it deletes, and which targets make it ask before
// overwriting.

#include <gtest/gtest.h>

#include <string>

#include "DlgFRFFileMgr.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

// Sixty lines of parameters, then data lines: a measurement; without them: a setup.
std::string CsvFile(bool withData)
{
    // The file is sixty "KeyN,Value" CRLF lines, followed by two numeric data lines when withData
    // is set.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Key" + std::to_string(i) + ",Value\r\n";
    if (withData)
        text += "1,2,3\r\n4,5,6\r\n";
    return text;
}

class DlgFRFFileMgrTest : public ::testing::Test {
protected:
    QXTest::TempDeviceRoot root;
};

TEST_F(DlgFRFFileMgrTest, DeletesCsvFilesAndFoldersAndOtherFilesOnlyInBulk)
{
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Beam.CSV", "x"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\notes.txt", "x"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Old\\A.csv", "x"));
    // A review-mode page with no parent is enough to drive DeletePath directly.
    DlgFRFFileMgr page(DlgFRFFileMgr::eReview, 0, nullptr, QXLib::Str());

    // The ".CSV" extension matches regardless of case, so the file goes even without the bulk
    // flag.
    EXPECT_TRUE(page.DeletePath(L"\\Internal Disk\\FRF\\Beam.CSV", false)) << "the extension in capitals";
    EXPECT_FALSE(QXLib::FileSys::Exists(L"\\Internal Disk\\FRF\\Beam.CSV"));
    // Without the bulk flag a non-CSV file is refused and stays on disk. With the flag set, the
    // same file and the whole Old folder, CSV inside included, are deleted.
    EXPECT_FALSE(page.DeletePath(L"\\Internal Disk\\FRF\\notes.txt", false));
    EXPECT_TRUE(QXLib::FileSys::Exists(L"\\Internal Disk\\FRF\\notes.txt"));
    EXPECT_TRUE(page.DeletePath(L"\\Internal Disk\\FRF\\notes.txt", true));
    EXPECT_TRUE(page.DeletePath(L"\\Internal Disk\\FRF\\Old", true));
    EXPECT_FALSE(QXLib::FileSys::Exists(L"\\Internal Disk\\FRF\\Old"));
    // A missing path fails even in bulk.
    EXPECT_FALSE(page.DeletePath(L"\\Internal Disk\\FRF\\Missing.csv", true));
}

TEST_F(DlgFRFFileMgrTest, OnlyFilesWithDataAreMeasurements)
{
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Setup.csv", CsvFile(false)));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Beam-X.csv", CsvFile(true)));
    DlgFRFFileMgr page(DlgFRFFileMgr::eSaveSetup, 2, nullptr, QXLib::Str());
    // Setup.csv has the sixty parameter lines but no data lines, so it is not a measurement.
    EXPECT_FALSE(page.IsMeasurementFile(L"\\Internal Disk\\FRF\\Setup.csv"));
    EXPECT_TRUE(page.IsMeasurementFile(L"\\Internal Disk\\FRF\\Beam-X.csv"));

    // Files that do not exist are written without a question.
    QXLib::Array<QXLib::Str> targets;
    targets.Append(QXLib::Str(L"\\Internal Disk\\FRF\\New-X.csv"));
    targets.Append(QXLib::Str(L"\\Internal Disk\\FRF\\New-Y.csv"));
    // Neither target exists, so the answer is eWrite without asking.
    EXPECT_EQ(DlgFRFFileMgr::Overwrite::eWrite, page.AskOverwrite(targets));
}

} // namespace
