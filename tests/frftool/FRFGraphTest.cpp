/*
 * Tests the graph layout and zoom helpers and the coherence-coloured trace. ColumnsDrawn draws a
 * trace on a white canvas and counts the pen's pixels per column, so the tests can check where
 * lines and dots land.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FRFGraphZoom.h"
#include "GraphCanvas.h"
#include "SendraDisplayPort.h"
#include "Trace2DCohColoured.h"

using namespace FRFTool;

using namespace FRFGraphZoom;

TEST(FRFGraphZoom, GraphsShareThePlaceholder)
{
    const RECT ph{0, 0, 100, 200};
    // 200 px over three graphs: 66.67 and 133.33 round to 67 and 133.
    const int expected[3][2] = {{0, 67}, {67, 133}, {133, 200}};
    for (int i = 0; i < 3; ++i) {
        const RECT r = GetGraphRect(ph, 3, i);
        EXPECT_EQ(r.top, expected[i][0]);
        EXPECT_EQ(r.bottom, expected[i][1]);
    }
    // Four graphs form a 2 by 2 grid: index 3 starts half-way across and down, 10 + 50 and 20 +
    // 50.
    const RECT q = GetGraphRect(RECT{10, 20, 110, 120}, 4, 3);
    EXPECT_EQ(q.left, 60);
    EXPECT_EQ(q.top, 70);
    // Five graphs get an empty rectangle.
    const RECT none = GetGraphRect(ph, 5, 0);
    EXPECT_EQ(none.right - none.left, 0);
}

TEST(FRFGraphZoom, ExpandFactorsByLineCount)
{
    // 400 to 801 lines give four factors; each doubling beyond that adds one.
    const std::vector<std::pair<int, int>> cases = {{400, 4}, {800, 4}, {801, 4}, {1600, 5}, {3200, 6}, {6400, 7}};
    for (auto [lines, count] : cases)
        EXPECT_EQ(CalcExpandFactorCount(lines), count) << lines;
}

TEST(FRFGraphZoom, PlusMinusRunsUpAndBackDown)
{
    Zoom z;
    z.nCount = 4;
    std::vector<double> factors;
    for (int i = 0; i < 7; ++i) {
        // With four factors (1, 2, 5, 10), Step climbs to 10, turns back down to 1 and climbs
        // again.
        z.Step();
        factors.push_back(z.Factor());
    }
    EXPECT_EQ(factors, (std::vector<double>{2, 5, 10, 5, 2, 1, 2}));

    Zoom atStart;
    atStart.Turn();
    EXPECT_EQ(atStart.nDirection, 0); // nothing to zoom out of
    Zoom atEnd;
    atEnd.nIndex = 3;
    atEnd.nDirection = 1;
    atEnd.Turn();
    EXPECT_EQ(atEnd.nDirection, 1);
}

TEST(FRFGraphZoom, VisibleWindowFollowsTheCursor)
{
    Zoom z;
    z.nIndex = 1; // factor 2
    // Factor 2 over 1000 shows a window 500 wide; centring on 100 clamps it to 0, and centring on
    // 900 clamps it to 1000.
    z.CentreOn(100.0, 1000.0);
    EXPECT_DOUBLE_EQ(z.dVisibleStart, 0.0);
    EXPECT_DOUBLE_EQ(z.dVisibleEnd, 500.0);
    z.CentreOn(900.0, 1000.0);
    EXPECT_DOUBLE_EQ(z.dVisibleStart, 500.0);
    EXPECT_DOUBLE_EQ(z.dVisibleEnd, 1000.0);
    z.CentreOn(100.0, 1000.0);
    // The cursor at 510 is past the end at 500, so the window moves to 135 to 635.
    z.Follow(510.0, 1000.0);
    EXPECT_DOUBLE_EQ(z.dVisibleStart, 135.0);
    EXPECT_DOUBLE_EQ(z.dVisibleEnd, 635.0);
}

namespace {

// What a coherence-coloured trace draws: the pixels of its colour per column.
std::vector<int> ColumnsDrawn(const std::vector<long>& values, int width)
{
    GraphCanvas canvas(width, 60);
    canvas.dc().FillSolidRect(0, 0, width, 60, RGB(255, 255, 255));
    // With this scale, 4194304 counts is about 0.5, mid-way up the 0 to 1 view.
    Trace2DCohColoured trace(1.0 / 8388607.0, L"", 0.0, 1000.0, L"Hz", static_cast<unsigned long>(values.size()),
                             values.data(), DISP_CPX_MAGNITUDE);
    TraceView view;
    view.dYMin = 0.0;
    view.dYMax = 1.0;
    trace.SetView(view);
    CPen pen(PS_SOLID, 1, RGB(0, 200, 0));
    CPen* old = canvas.dc().SelectObject(&pen);
    trace.Draw(&canvas.dc(), canvas.Area());
    canvas.dc().SelectObject(old);
    std::vector<int> columns(static_cast<std::size_t>(width), 0);
    for (int x = 0; x < width; ++x)
        columns[x] = canvas.Count(RGB(0, 200, 0), RECT{x, 0, x + 1, 60});
    return columns;
}

} // namespace

TEST(Trace2DCohColoured, DrawsRunsOfNonZeroPointsAndDotsForLonePoints)
{
    // Six points over 51 pixels: point i at column 10 i.
    const long half = 4194304;
    // Points 0 and 5 stand alone and draw dots; points 2 and 3 form a run, drawn as a line over
    // columns 20 to 30.
    const std::vector<int> cols = ColumnsDrawn({half, 0, half, half, 0, half}, 51);
    EXPECT_GT(cols[0], 0);   // dot at point 0
    EXPECT_EQ(cols[5], 0);   // gap to point 1
    EXPECT_EQ(cols[15], 0);
    EXPECT_GT(cols[20], 0);  // line from point 2 to point 3
    EXPECT_GT(cols[25], 0);
    EXPECT_GT(cols[29], 0);
    EXPECT_EQ(cols[35], 0);  // gap through point 4
    EXPECT_GT(cols[50], 0);  // dot at point 5

    // All-zero data draws nothing, and a single non-zero point still draws a dot.
    const std::vector<int> none = ColumnsDrawn({0, 0, 0}, 21);
    for (int c : none)
        EXPECT_EQ(c, 0);
    const std::vector<int> one = ColumnsDrawn({half}, 21);
    EXPECT_GT(one[0], 0);
}

TEST(Trace2DCohColoured, LiesOnTheMagnitudeWhenZoomed)
{
    // The magnitude counts its X in hertz, the coherence trace in points: at zoom 2 from 500 Hz
    // both map a point to the same pixel.
    std::vector<long> data(401, 1000);
    SendraDisplayPort port;
    port.AddTrace(new Trace2DBuffData(1.0, L"", 0.0, 1000.0, L"Hz", 401, data.data(), DISP_CPX_MAGNITUDE));
    port.AddTrace(new Trace2DCohColoured(1.0, L"", 0.0, 1000.0, L"Hz", 401, data.data(), DISP_CPX_MAGNITUDE));
    port.SetXExpansion(2.0);
    port.SetXStart(500.0);
    port.UpdateLayout();
    const RECT area{0, 0, 301, 100};
    for (int i : {200, 250, 300, 400})
        EXPECT_EQ(port.GetTrace(0)->ScaleX(port.GetTrace(0)->GetXValue(i), area),
                  port.GetTrace(1)->ScaleX(port.GetTrace(1)->GetXValue(i), area))
            << i;
    // The view starts at 500 Hz, so point 200 falls on pixel 0.
    EXPECT_EQ(port.GetTrace(1)->ScaleX(port.GetTrace(1)->GetXValue(200), area), 0);
}
