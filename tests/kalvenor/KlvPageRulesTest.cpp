// Rules of the acceptance-check pages that hold without a window: the number typed on the
// manual-entry page and its grade, the numbered copy of the save page, the review page's
// caption and its load of a stored job.

#include <gtest/gtest.h>

#include <limits>

#include "DlgManualEntry.h"
#include "DlgReviewMeasurements.h"
#include "DlgSaveData.h"
#include "QXKlvResults.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

// Temporary results folder given to every Results made here.
const QXLib::Str k_strFolder = L"\\Internal Disk\\Analyser\\Kalv";

// One location, one direction, one process measurement with limits 100 and 120 (3 grades).
void MakeProcessJob(QXKlv::Results& results)
{
    QXKlv::Setup setup;
    setup.SetNumGrades(3);
    setup.SetNumProcessMeas(1);
    // The row index locations × directions is the one after the location and direction rows;
    // limits 100 and 120, at indices 0 and 1, split it into the three grades.
    setup.SetLimitByMeas(setup.GetNumLocations() * setup.GetNumDirections(), 0, 0, 100.0);
    setup.SetLimitByMeas(setup.GetNumLocations() * setup.GetNumDirections(), 1, 0, 120.0);
    results.SetSetup(setup);
}

} // namespace

TEST(KlvPageRulesTest, TheWholeTypedTextMustBeOneNumber)
{
    struct Case { const wchar_t* text; bool ok; double value; };
    // The whole text must be one number: blanks around it are allowed, but trailing letters, a
    // second dot, a lone sign, empty text and "nan" are refused.
    const Case cases[] = {
        {L"1500", true, 1500.0}, {L" 12.5 ", true, 12.5}, {L"-3", true, -3.0}, {L"1.2.3", false, 0},
        {L"12abc", false, 0},    {L"-", false, 0},        {L"", false, 0},      {L"nan", false, 0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        EXPECT_EQ(DlgManualEntry::ParseValue(c.text, value), c.ok) << QXLib::Str(c.text).ToUtf8();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
    // A running speed must be above zero, while a user process value may be negative.
    EXPECT_TRUE(DlgManualEntry::IsAcceptable(DlgManualEntry::eKindRunningSpeed, 1500.0));
    EXPECT_FALSE(DlgManualEntry::IsAcceptable(DlgManualEntry::eKindRunningSpeed, 0.0));
    EXPECT_FALSE(DlgManualEntry::IsAcceptable(DlgManualEntry::eKindRunningSpeed, -10.0));
    EXPECT_TRUE(DlgManualEntry::IsAcceptable(DlgManualEntry::eKindProcessUser, -10.0));
}

TEST(KlvPageRulesTest, AProcessValueIsGradedByItsAlarmRegionAndNoGradeStaysNone)
{
    QXKlv::Results results(k_strFolder);
    MakeProcessJob(results);
    const int row = results.GetNumLocations() * results.GetNumDirections();
    // In region 0: 90 is below 100 and gives 0, 105 lies between the limits and gives 1, 130 is
    // above 120 and gives 2.
    EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 0, 90.0), 0);
    EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 0, 105.0), 1);
    EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 0, 130.0), 2);
    // Region 2 mirrors region 1: with three grades a grade g becomes 3 − g − 1, so 0 gives 2;
    // checked only when region 1 grades 90 at all.
    const int low = DlgManualEntry::GradeProcessValue(results, row, 1, 90.0);
    if (low >= 0) {
        EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 2, 90.0), 3 - low - 1);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN has no grade, and region 2 must keep it at −1 rather than mirror it into 3.
    EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 2, nan), -1); // not 3 - (-1) - 1
    // Region 7 is not known and is graded as region 0.
    EXPECT_EQ(DlgManualEntry::GradeProcessValue(results, row, 7, 105.0), 1);  // unknown region: ordinary
}

TEST(KlvPageRulesTest, ANumberedCopyTakesTheFirstFreeNumberFromTwo)
{
    QXTest::TempDeviceRoot root;
    const QXLib::Str folder = L"\\Internal Disk\\Kalv\\Saved";
    QXLib::Str free;
    ASSERT_TRUE(root.WriteFile(folder + L"\\keep", ""));
    // An absent name comes back as it is; each taken name moves the copy to the next number from
    // (2).
    ASSERT_TRUE(DlgSaveData::FindFreeCopyName(folder + L"\\Pump1.ccr", free));
    EXPECT_EQ(free, folder + L"\\Pump1.ccr");
    ASSERT_TRUE(root.WriteFile(folder + L"\\Pump1.ccr", "x"));
    ASSERT_TRUE(DlgSaveData::FindFreeCopyName(folder + L"\\Pump1.ccr", free));
    EXPECT_EQ(free, folder + L"\\Pump1(2).ccr");
    ASSERT_TRUE(root.WriteFile(folder + L"\\Pump1(2).ccr", "x"));
    ASSERT_TRUE(DlgSaveData::FindFreeCopyName(folder + L"\\Pump1.ccr", free));
    EXPECT_EQ(free, folder + L"\\Pump1(3).ccr");
}

TEST(KlvPageRulesTest, TheReviewCaptionIsTheWholeNameTheStoredListShows)
{
    // The caption is the file name without its folder and its extension; spaces and dots inside
    // the name are kept.
    EXPECT_EQ(DlgReviewMeasurements::MakeCaption(L"\\Internal Disk\\Kalv\\Saved\\Pump1.ccr"), L"Pump1");
    EXPECT_EQ(DlgReviewMeasurements::MakeCaption(L"\\Internal Disk\\Kalv\\Saved\\Pump 18 Mar 2024 09.31.01.ccr"),
              L"Pump 18 Mar 2024 09.31.01");
    EXPECT_EQ(DlgReviewMeasurements::MakeCaption(L""), L"");
}

TEST(KlvPageRulesTest, AStoredJobIsReviewedOnItsSetupAndAnUnreadableOneLeavesNothingBehind)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\keep", ""));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Pumps\\keep", ""));
    QXKlv::Setup setup;
    setup.SetNumLocations(2);
    // IsValueFirst after the review can only come from the setup file, which shows that
    // LoadForReview reads it.
    setup.SetValueFirst(); // not held by the results file
    ASSERT_TRUE(setup.SaveToFile(L"\\Internal Disk\\Kalv\\Pumps\\P1.ccs"));
    QXKlv::Setup loadedSetup;
    ASSERT_EQ(loadedSetup.LoadFromFile(L"\\Internal Disk\\Kalv\\Pumps\\P1.ccs"), 0);
    QXKlv::Results job(k_strFolder);
    job.SetSetup(loadedSetup);
    job.SetResult(0, 0, 0, 4.5, 1);
    job.SetOperatorID(L"Ann");
    ASSERT_TRUE(job.SaveToFile(L"\\Internal Disk\\Kalv\\Pumps\\Job.ccr", nullptr));

    QXKlv::Results review(k_strFolder);
    ASSERT_EQ(DlgReviewMeasurements::LoadForReview(review, L"\\Internal Disk\\Kalv\\Pumps\\Job.ccr"), 0);
    EXPECT_TRUE(review.IsValueFirst());
    EXPECT_EQ(review.GetOperatorID(), L"Ann");
    int grade = -1;
    // Compared as a float, since the results file keeps values as floats.
    EXPECT_FLOAT_EQ(static_cast<float>(review.GetResult(0, 0, 0, &grade)), 4.5f);
    EXPECT_EQ(grade, 1);

    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Pumps\\Broken.ccr", "not a results file"));
    // A failed load returns nonzero and must empty the review, so no result, grade or operator of
    // the earlier job stays.
    EXPECT_NE(DlgReviewMeasurements::LoadForReview(review, L"\\Internal Disk\\Kalv\\Pumps\\Broken.ccr"), 0);
    // Emptied: nothing of the job read before is shown.
    EXPECT_FALSE(review.IsTaken(0, 0));
    EXPECT_EQ(review.GetResult(0, 0, 0, &grade), 0.0);
    EXPECT_EQ(review.GetOperatorID(), L"");
}
