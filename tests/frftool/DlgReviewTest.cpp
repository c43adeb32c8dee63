// Stepping through the stored files of a folder in review: time-stamp names by time, other
// names after them, and files that are not readable measurements stepped over.

#include <gtest/gtest.h>

#include <string>

#include "DlgReview.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

std::string Measurement()
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Key" + std::to_string(i) + ",Value\r\n";
    for (int i = 0; i < 200; ++i)
        text += std::to_string(i) + ",1,2,3\r\n";
    return text;
}

TEST(DlgReviewTest, StepsByTheFolderOrderOverFilesWithoutData)
{
    QXTest::TempDeviceRoot root;
    const QXLib::Str folder = L"\\Internal Disk\\FRF\\";
    ASSERT_TRUE(root.WriteFile(folder + QXLib::Str(L"Beam.csv"), Measurement()));
    ASSERT_TRUE(root.WriteFile(folder + QXLib::Str(L"02 Mar 2009 10.00.00.csv"), Measurement()));
    ASSERT_TRUE(root.WriteFile(folder + QXLib::Str(L"01 Mar 2009 10.00.00.csv"), Measurement()));
    ASSERT_TRUE(root.WriteFile(folder + QXLib::Str(L"Alpha.csv"), "too short")); // between by name

    DlgReview first(2050, folder + QXLib::Str(L"01 Mar 2009 10.00.00.csv"), nullptr);
    EXPECT_TRUE(first.GetPreviousFile().IsEmpty());
    EXPECT_EQ(folder + QXLib::Str(L"02 Mar 2009 10.00.00.csv"), first.GetNextFile());
    EXPECT_EQ(QXLib::Str(L"01 Mar 2009 10.00.00"), first.GetFileTitle());
    EXPECT_EQ(folder + QXLib::Str(L"*.csv"), first.GetFilePattern());

    DlgReview second(2050, folder + QXLib::Str(L"02 Mar 2009 10.00.00.csv"), nullptr);
    EXPECT_EQ(folder + QXLib::Str(L"Beam.csv"), second.GetNextFile()) << "the short file is stepped over";

    DlgReview last(2050, folder + QXLib::Str(L"beam.CSV"), nullptr);
    EXPECT_TRUE(last.GetNextFile().IsEmpty());
    EXPECT_EQ(folder + QXLib::Str(L"02 Mar 2009 10.00.00.csv"), last.GetPreviousFile());

    DlgReview missing(2050, folder + QXLib::Str(L"Gone.csv"), nullptr);
    EXPECT_TRUE(missing.GetNextFile().IsEmpty());
    EXPECT_TRUE(missing.GetPreviousFile().IsEmpty());
}

} // namespace
