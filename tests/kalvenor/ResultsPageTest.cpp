// The results page and its list: grade colours, the texts of every kind of cell, the band
// columns that share the width and turn, and the switch between values and grades.

#include <memory>
#include <vector>

#include "CWinApp.h"
#include "CtlMeasResults.h"
#include "DlgManualEntry.h"
#include "DlgMeasurementResults.h"
#include "DlgReviewMeasurements.h"
#include "KlvApp.h"
#include "QXLibFileSys.h"
#include "ToolTestFixture.h"

using namespace Kalvenor;

namespace {

using D = DlgMeasurementResults;

TEST(ResultsPageColours, GradeColoursByNumberOfGrades)
{
    struct Case {
        int grade, grades;
        COLORREF colour;
    };
    const Case cases[] = {
        {-1, 3, 0xFFFFFF},   {0, 1, 0x00FF00},    {0, 2, 0x00FF00},  {1, 2, 0x0000FF},  {2, 2, 0xFFFFFF},
        {0, 3, 0x00FF00},    {1, 3, 0x00FFFF},    {2, 3, 0x0000FF},  {3, 3, 0xFFFFFF},  {2, 4, 0x00B4FF},
        {3, 4, 0x0000FF},    {0, 5, 0x00C800},    {1, 5, 0x00C880},  {2, 5, 0x00FFFF},  {3, 5, 0x007FFF},
        {4, 5, 0x0000FF},    {0, 0, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D::GetGradeColour(c.grade, c.grades), c.colour) << c.grade << " of " << c.grades;
}

class ResultsPageTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        Ce::SetModuleFileName(L"/opt/Kalvenor");
        KlvApp::ResetEditionForTest();
        app = std::make_unique<KlvApp>(L"Klv");
        app->OnStarted();
    }
    void TearDown() override
    {
        app.reset();
        Ce::SetModuleFileName(L"");
        FrameworkTest::TearDown();
    }
    // Two locations of two directions, 5 bands, 3 grades, one process value "Flow" in m3/h.
    QXKlv::Results& MakeResults(bool valueFirst)
    {
        QXKlv::Setup s;
        s.SetNumLocations(2);
        s.SetNumBands(5);
        s.DisableDirection(2);
        s.SetNumProcessMeas(1);
        s.SetProcessMeasLabel(0, L"Flow");
        s.SetProcessMeasUnits(0, L"m3/h");
        s.SetGradeLabel(0, L"Good");
        s.SetGradeLabel(1, L"Fair");
        s.SetGradeLabel(2, L"Bad");
        valueFirst ? s.SetValueFirst() : s.ClearValueFirst();
        QXKlv::Results& r = *app->GetResults();
        r.SetSetup(s);
        return r;
    }
    std::pair<std::string, COLORREF> Cell(D& page, int row, int column, bool alternate)
    {
        QXLib::Str text(L" ");
        COLORREF colour = 0x123456;
        page.GetCellText(row, column, alternate, text, colour);
        return {text.ToUtf8(), colour};
    }

    std::unique_ptr<KlvApp> app;
};

TEST_F(ResultsPageTest, CellTextsOfEveryKindOfRow)
{
    QXKlv::Results& r = MakeResults(false);
    ASSERT_EQ(r.GetNumDirections(), 2);
    r.SetResult(0, 0, 1.5, 1);
    r.SetResult(0, 1, 0.25, -1);
    r.SkipMeasurement(1);
    r.SetResult(4, 0, 110.0, 1); // the process value
    D page(nullptr);
    ASSERT_EQ(page.GetNumFixedColumns(), 2);

    // Fixed columns: location number on a location's first direction, the direction's
    // first three letters, the worst grade's colour on measured rows.
    EXPECT_EQ(Cell(page, 0, 0, false), std::make_pair(std::string("1"), COLORREF(0x00FFFF)));
    EXPECT_EQ(Cell(page, 1, 0, false).first, " ");
    EXPECT_EQ(Cell(page, 1, 0, false).second, COLORREF(0x123456));
    EXPECT_EQ(Cell(page, 2, 0, false).first, "2");
    EXPECT_EQ(Cell(page, 0, 1, false).first, r.GetEnabledDirectionLabel(0).Left(3).ToUtf8());
    EXPECT_EQ(Cell(page, 4, 0, false), std::make_pair(std::string("Flow"), COLORREF(0xFFFFFF)));
    EXPECT_EQ(Cell(page, 4, 1, false).first, "");

    // Bands: the grade label (or "[]" without a grade) unless switched to values.
    EXPECT_EQ(Cell(page, 0, 2, false), std::make_pair(std::string("Fair"), COLORREF(0x00FFFF)));
    EXPECT_EQ(Cell(page, 0, 2, true).first, QXLib::Str::SIFormat(1.5, -1, 0).ToUtf8());
    EXPECT_EQ(Cell(page, 0, 3, false), std::make_pair(std::string("[]"), COLORREF(0xFFFFFF)));
    EXPECT_EQ(Cell(page, 1, 2, false).first, "---");
    EXPECT_EQ(Cell(page, 1, 2, true).first, "---");
    EXPECT_EQ(Cell(page, 3, 2, false).first, "");
    EXPECT_EQ(Cell(page, 3, 2, false).second, COLORREF(0x123456));
    // A process row: its value with units, then the units alone.
    EXPECT_EQ(Cell(page, 4, 2, true).first, (QXLib::Str::SIFormat(110.0, -1, 0) + L" m3/h").ToUtf8());
    EXPECT_EQ(Cell(page, 4, 3, false).first, "m3/h");
    EXPECT_EQ(Cell(page, 4, 4, false).first, "");
}

// A small level keeps its digits in a narrow cell: milli or micro instead of leading zeros.
TEST(ResultsPageValues, SmallLevelsInMilliOrMicro)
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    for (const Case& c : {Case{2.33, L"2.33"}, Case{0.0454, L"0.0454"}, Case{0.01, L"0.01"}, Case{0.00459, L"4.59m"},
                          Case{0.000393, L"393\u00B5"}, Case{-0.002, L"-2m"}, Case{0.0, L"0"}, Case{3150.0, L"3.15k"}})
        EXPECT_EQ(DlgMeasurementResults::FormatBandValue(c.value), QXLib::Str(c.text)) << c.value;
}

TEST_F(ResultsPageTest, ValueDisplayOptionSwapsTheTwoTexts)
{
    QXKlv::Results& r = MakeResults(true);
    r.SetResult(0, 0, 1.5, 2);
    D page(nullptr);
    EXPECT_EQ(Cell(page, 0, 2, false).first, QXLib::Str::SIFormat(1.5, -1, 0).ToUtf8());
    EXPECT_EQ(Cell(page, 0, 2, true).first, "Bad");
}

class ResultsListTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        ASSERT_TRUE(list.Create(RECT{0, 0, 300, 200}, &host, nullptr));
        for (const wchar_t* title : {L"Loc", L"Dir", L"B2", L"B3", L"B4", L"B5", L"B6"})
            list.AddColumn(title);
        list.SetNumFixedColumns(2);
        list.SetItemCount(4);
    }
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
        CtlMeasResults::ResetTextSwitch();
        FrameworkTest::TearDown();
    }
    std::vector<int> Order()
    {
        std::vector<int> order;
        for (int i = 0; i < 7; ++i)
            order.push_back(list.GetColumnAt(i));
        return order;
    }

    CWnd host;
    CtlMeasResults list;
};

TEST_F(ResultsListTest, BandColumnsShareTheWidthLeftByTheFixedOnes)
{
    EXPECT_EQ(list.GetItemCount(), 4);
    list.SetVisibleBandColumns(2, 3);
    RECT client{};
    list.GetClientRect(&client);
    const int band = (client.right - list.GetColumnWidth(0) - list.GetColumnWidth(1)) / 3;
    for (int c = 2; c < 7; ++c)
        EXPECT_EQ(list.GetColumnWidth(c), band) << c;
    list.MoveWindow(0, 0, 240, 200, TRUE);
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(4), (client.right - list.GetColumnWidth(0) - list.GetColumnWidth(1)) / 3);
}

TEST_F(ResultsListTest, BandColumnsTurnAndFixedOnesStay)
{
    list.ScrollLeft();
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3, 4, 5, 6, 2}));
    list.ScrollRight();
    list.ScrollRight();
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 6, 2, 3, 4, 5}));
}

TEST_F(ResultsListTest, ArrowKeysSwitchTheCellTextsBackAndForth)
{
    list.SetFocus();
    EXPECT_FALSE(CtlMeasResults::GetTextSwitch());
    Key(list.m_hWnd, WM_KEYDOWN, VK_LEFT);
    EXPECT_TRUE(CtlMeasResults::GetTextSwitch());
    Key(list.m_hWnd, WM_KEYDOWN, VK_RIGHT);
    EXPECT_FALSE(CtlMeasResults::GetTextSwitch());
}

} // namespace

// The results and manual-entry pages are captioned with the title of the job's setup (its
// group folder "3.Pumps" gives "Pumps"); the review page with the reviewed file's name. Without
// them each keeps its own caption.
TEST_F(ResultsPageTest, PagesOfAJobAreCaptionedWithTheSetupTitle)
{
    QXKlv::Results& r = MakeResults(false);
    D results(nullptr);
    DlgManualEntry entry(0, DlgManualEntry::k_nReturnResults, nullptr, DlgManualEntry::eKindRunningSpeed, 0, L"RPM");
    DlgReviewMeasurements review(nullptr, L"\\Internal Disk\\Kalv\\Saved\\Pump.ccr");
    for (ToolDialog* page : {static_cast<ToolDialog*>(&results), static_cast<ToolDialog*>(&entry),
                             static_cast<ToolDialog*>(&review)})
        page->SetCaption(L"Own");
    EXPECT_EQ(results.GetCaption(), L"Own");
    EXPECT_EQ(entry.GetCaption(), L"Own");
    EXPECT_EQ(review.GetCaption(), L"Own");

    QXKlv::Setup setup;
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\3.Pumps"));
    ASSERT_TRUE(setup.SaveToFile(L"\\Internal Disk\\Kalv\\3.Pumps\\Pump.ccs"));
    r.SetSetup(setup);
    EXPECT_EQ(results.GetCaption(), L"Pumps");
    EXPECT_EQ(entry.GetCaption(), L"Pumps");
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\Fans"));
    ASSERT_TRUE(setup.SaveToFile(L"\\Internal Disk\\Kalv\\Fans\\Fan.ccs"));
    r.SetSetup(setup);
    EXPECT_EQ(results.GetCaption(), L"Fan"); // a group without a number: the setup's name

    ASSERT_TRUE(r.SaveToFile(L"\\Internal Disk\\A results file with a long name.ccr", nullptr));
    EXPECT_EQ(review.GetCaption(), L"A results file with a long name"); // the caption bar ends it in "..."
}

// The results as a framed text table: title box as wide as the table, band labels and units
// as header rows, a measured cell as value and grade, "---" for a skipped row, a blank grade
// for a row not measured, a process row under its label; a "," in a label never splits a cell.
TEST_F(ResultsPageTest, ResultsTextIsAFramedTable)
{
    QXKlv::Results& r = MakeResults(false);
    r.SetBandLabel(0, L"Vel,rms");
    r.SetResult(0, 0, 1.5, 1);
    r.SkipMeasurement(1);
    r.SetResult(4, 0, 110.0, 1);
    D page(nullptr);
    const std::wstring text = page.GetResultsText().W();
    std::vector<std::wstring> lines;
    for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[0].substr(0, 2), L"#=");
    EXPECT_NE(lines[3].find(L"Date/Time:       "), std::wstring::npos);
    EXPECT_NE(lines[4].find(L"Unit ID:         "), std::wstring::npos);
    const size_t rule = 11; // after the box: its rules, eight title lines and a blank line
    ASSERT_EQ(lines[rule].front(), L'+');
    EXPECT_EQ(lines[0].size(), lines[rule].size()); // the box is as wide as the table
    EXPECT_NE(lines[rule + 1].find(L"| Vel;rms "), std::wstring::npos);
    EXPECT_NE(lines[rule + 3].find(L'+'), std::wstring::npos);
    const std::wstring measured = lines[rule + 4];
    EXPECT_EQ(measured.find(L"| 1 "), 0u);
    EXPECT_NE(measured.find(QXLib::Str::SIFormat(1.5, -1, 0).W() + L" (Fair)"), std::wstring::npos);
    EXPECT_NE(measured.find(L"[]"), std::wstring::npos); // a value without a grade
    EXPECT_NE(lines[rule + 5].find(L"| ---"), std::wstring::npos);
    EXPECT_NE(lines[rule + 6].find(L"|   ( ) "), std::wstring::npos); // not measured: a blank, no grade
    EXPECT_EQ(lines[rule + 8].find(L"| Flow "), 0u);
    EXPECT_NE(lines[rule + 8].find(QXLib::Str::SIFormat(110.0, -1, 0).W() + L" (Fair)"), std::wstring::npos);
}
