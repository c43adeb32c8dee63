// Stepping through the stored files of a folder in review: time-stamp names by time, other
// names after them, and files that are not readable measurements stepped over.

#include <gtest/gtest.h>

#include <string>

#include "DlgReview.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "QXFRFFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"
#include "ToolView.h"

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

namespace {

// The review page's own good-coherence lines, over the document the page shows.
class ReviewedCoherence : public DlgReview {
public:
    using DlgReview::DlgReview;
    const QXLib::Array<long>& GoodLines()
    {
        StoreGoodCoherenceMag();
        return m_aanGoodCoherence[0];
    }
};

// A stored measurement whose coherence is 1.0, exactly the good level of 80 %, and below it:
// the review shows only the first as good, as the measurement page did.
TEST(DlgReviewTest, CoherenceAtTheGoodLevelIsPoor)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    FRFParams& params = GetParams();
    params.SetInputChannels(FRFParams::eCH1);
    params.m_nNumLines = 400;
    params.m_nGoodCoherence = 80;
    QXLib::Array<double> points, magnitude, phase, coherence;
    const double levels[] = {1.0, 0.8, 0.79};
    for (int i = 0; i < 401; ++i) {
        points.Append(i * 2.5);
        magnitude.Append(1.0);
        phase.Append(0.0);
        coherence.Append(levels[i % 3]);
    }
    QXFRFFile file(L"FRF");
    const QXLib::Str path = L"\\Internal Disk\\FRF\\Beam.csv";
    ASSERT_TRUE(file.Write(path, params, points, magnitude, phase, coherence));
    ASSERT_TRUE(ToolView::GetDoc<FRFDoc>()->LoadDataFile(path));

    ReviewedCoherence page(2050, path, nullptr);
    const QXLib::Array<long>& good = page.GoodLines();
    ASSERT_EQ(401, good.GetNumElements());
    const long full = ToolView::GetDoc<FRFDoc>()->GetMagnitude(0)[0];
    EXPECT_NE(0, full);
    EXPECT_EQ(full, good[0]);
    EXPECT_EQ(0, good[1]) << "equal to the level";
    EXPECT_EQ(0, good[2]);
    EXPECT_EQ(full, good[3]);
}

} // namespace
