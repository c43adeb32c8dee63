/*
 * Drives SendraDisplayPort, which gathers axes, traces, cursors and colours; UpdateLayout then
 * works out the visible view (GetView's dYMin and dYMax, GetVisibleX) from the scaled trace data,
 * the X start, the X and Y expansions and the Y scale. Traces are Trace2DBuffData over raw long
 * counts, each count multiplied by the trace's scale, so a scale of k / 8388607 makes the
 * full-scale count read k. Draw renders into a GraphCanvas whose per-colour pixel counts show what
 * was drawn, and each drawing is also saved as a PNG. The tests call UpdateLayout after changing
 * the view and before reading GetView. The cursor readout formatter and GraphTicks' step and label
 * helpers are checked on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "GraphCanvas.h"
#include "GraphTicks.h"
#include "SendraDisplayPort.h"
#include "Trace2DBuffData.h"
#include "TraceAxis.h"
#include "TraceCursor.h"

namespace {

// Trace colours whose pixels the canvas counts; they differ, so a count of one never includes the
// other.
constexpr COLORREF kRed = 200;
constexpr COLORREF kBlue = 0xC80000;

// A resonance-like magnitude of n points, 8388607 counts at the peak times `fraction`.
std::vector<long> Resonance(int n, int peakAt, double fraction)
{
    std::vector<long> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double r = static_cast<double>(i) / peakAt;
        // With r = i / peakAt the denominator is 0.02 at r = 1, so the peak reads fraction *
        // 8388607. Fraction 0.5 gives 4194303 at i = 80, and i = 0 gives 83886.
        v[i] = static_cast<long>(fraction * 8388607.0 * 0.02 / std::sqrt(std::pow(1 - r * r, 2) + std::pow(0.02 * r, 2)) / 1.0);
        if (v[i] > 8388607)
            v[i] = 8388607;
    }
    return v;
}

SendraDisplayPort& MagnitudePort(SendraDisplayPort& port, const std::vector<long>& data, double scale)
{
    port.AddXAxis(new TraceXAxisWithTicks);
    port.AddYAxis(new TraceYAxisWithTicks);
    // 401 points over 0 to 1000 Hz are 2.5 Hz apart, so point 80, the resonance peak when peakAt
    // is 80, lies at 200 Hz.
    auto* t = new Trace2DBuffData(scale, L"m/s/N", 0.0, 1000.0, L"Hz", static_cast<unsigned long>(data.size()), data.data(),
                                  DISP_CPX_MAGNITUDE);
    t->SetTraceName(L"Mag CH1");
    port.AddTrace(t);
    port.SetTraceColour(kRed);
    auto* cursor = new TraceQTraceCursor;
    port.AddCursor(cursor);
    // The cursor is placed on point 80, after it has been added to the port.
    cursor->SetCursorPosition(80);
    // Layout is computed last, once axes, trace and cursor are all in place.
    port.UpdateLayout();
    return port;
}

} // namespace

TEST(DisplayPort, VisibleRangesFollowExpansionsAndStart)
{
    const std::vector<long> data = Resonance(401, 80, 0.5);
    SendraDisplayPort port;
    // A scale of 2 / 8388607 makes the full-scale count read 2.0, which becomes the Y top.
    MagnitudePort(port, data, 2.0 / 8388607.0);
    double start = 0, end = 0;
    port.GetVisibleX(start, end);
    EXPECT_DOUBLE_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, 1000.0);
    EXPECT_DOUBLE_EQ(port.GetView().dYMax, 2.0);
    EXPECT_DOUBLE_EQ(port.GetView().dYMin, 0.0); // a magnitude starts at 0

    // Expansion 2 halves the 1000 Hz span to 500 Hz, so starting at 500 the view shows 500 to
    // 1000.
    port.SetXExpansion(2.0);
    port.SetXStart(500.0);
    // Y expansion 4 divides the 2.0 top down to 0.5.
    port.SetYExpansion(4.0);
    port.UpdateLayout();
    port.GetVisibleX(start, end);
    EXPECT_DOUBLE_EQ(start, 500.0);
    EXPECT_DOUBLE_EQ(end, 1000.0);
    EXPECT_DOUBLE_EQ(port.GetView().dYMax, 0.5);

    // In dB the top stays 0.5 and the bottom is four decades lower, 0.5e-4. The smallest value,
    // about 3495 counts at point 400 or 8.3e-4, lies within four decades of the top.
    port.SetYScale(DISP_Y_DB);
    port.UpdateLayout();
    EXPECT_DOUBLE_EQ(port.GetView().dYMax, 0.5);
    EXPECT_DOUBLE_EQ(port.GetView().dYMin, 0.5e-4);
}

TEST(DisplayPort, SignedTracesSpanBothSidesOfZero)
{
    std::vector<long> data = {0, 100, -100};
    SendraDisplayPort port;
    // The data reach only ±100 counts, yet the range is the ±1e-3 that the scale gives the
    // full-scale count, placed evenly about zero.
    port.AddTrace(new Trace2DBuffData(1e-3 / 8388607.0, L"N", 0.0, 1.0, L"s", 3, data.data(), DISP_CPX_SIGNED));
    port.UpdateLayout();
    EXPECT_DOUBLE_EQ(port.GetView().dYMin, -1e-3);
    EXPECT_DOUBLE_EQ(port.GetView().dYMax, 1e-3);
}

TEST(DisplayPort, TracesCursorsAndColours)
{
    const std::vector<long> data = Resonance(401, 80, 0.5);
    SendraDisplayPort port;
    MagnitudePort(port, data, 2.0 / 8388607.0);
    EXPECT_EQ(port.GetTraceCount(), 1);
    EXPECT_EQ(port.GetTraceColour(0), kRed);
    ASSERT_NE(port.GetCursor(0), nullptr);
    EXPECT_EQ(port.GetCursor(1), nullptr);
    // The cursor added as a TraceQTraceCursor is a HarmonicTraceCursor, so the harmonic calls
    // below apply to it.
    EXPECT_NE(dynamic_cast<HarmonicTraceCursor*>(port.GetCursor(0)), nullptr);

    double x = 0, y = 0;
    ASSERT_TRUE(port.GetCursor(0)->GetReadout(x, y));
    // Point 80 at 2.5 Hz per point gives 200 Hz; Y is the raw count times the scale.
    EXPECT_DOUBLE_EQ(x, 200.0);
    EXPECT_NEAR(y, data[80] * 2.0 / 8388607.0, 1e-12);

    port.GetCursor(0)->SetCursorPosition(10);
    // From point 10 the next peak is the resonance at point 80.
    port.GetCursor(0)->SeekToNextPeak();
    EXPECT_EQ(port.GetCursor(0)->GetCursorPosition(), 80);
    port.GetCursor(0)->SeekToNextPeak(); // no further peak: stays
    EXPECT_EQ(port.GetCursor(0)->GetCursorPosition(), 80);

    auto* harmonic = static_cast<HarmonicTraceCursor*>(port.GetCursor(0));
    // In harmonic mode 1 the markers sit at multiples of the cursor's 200 Hz, so the second is at
    // 400 Hz.
    harmonic->SetHarmonicMode(1);
    const std::vector<double> marks = harmonic->GetMarkerXValues();
    ASSERT_GE(marks.size(), 3u);
    EXPECT_DOUBLE_EQ(marks[1], 400.0);

    // The only trace is removed once; a second removal at index 0 finds nothing.
    EXPECT_TRUE(port.RemoveTrace(0));
    EXPECT_FALSE(port.RemoveTrace(0));
    EXPECT_TRUE(port.RemoveCursor(0));
    EXPECT_EQ(port.GetCursor(0), nullptr);
}

TEST(DisplayPort, TheCursorReadoutNeverShowsAnExponent)
{
    struct Case {
        double value;
        int digits;
        const wchar_t* text;
    };
    // Each value is rounded to the given significant digits and written as plain decimals with
    // trailing zeros dropped. 9.99996 to four digits becomes 10.00, shown "10", and 1.5e6 is
    // written out in full.
    const Case cases[] = {
        {4.447e-05, 4, L"0.00004447"}, {0.25, 4, L"0.25"},   {1000.0, 5, L"1000"},  {-123.45, 4, L"-123.5"},
        {9.99996, 4, L"10"},           {0.0, 4, L"0"},       {1.5e6, 4, L"1500000"}, {0.1234567, 4, L"0.1235"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraceCursor::FormatReadoutValue(c.value, c.digits), c.text) << c.value;

    std::vector<long> data(401, 1);
    SendraDisplayPort port;
    // All-ones data times 4.447e-05 reads 4.447e-05 at the cursor. The readout joins X with its
    // unit, two spaces, then Y with its unit.
    MagnitudePort(port, data, 4.447e-05);
    EXPECT_EQ(port.GetCursor(0)->GetReadoutText(), L"200 Hz  0.00004447 m/s/N");
}

TEST(DisplayPort, DrawsAReadableGraph)
{
    const std::vector<long> data = Resonance(801, 160, 0.6);
    for (int mode : {1, 2}) {
        // Two canvas sizes, with text heights 11 and 14, each drawn with all three Y scales.
        const int w = mode == 2 ? 640 : 240, h = mode == 2 ? 180 : 120;
        for (int scale : {DISP_Y_LINEAR, DISP_Y_LOG, DISP_Y_DB}) {
            SendraDisplayPort port;
            MagnitudePort(port, data, 5.0 / 8388607.0);
            port.SetYScale(scale);
            port.SetTextHeight(mode == 2 ? 14 : 11);
            GraphCanvas canvas(w, h);
            port.Draw(canvas.dc(), canvas.Area());
            canvas.Save("magnitude_mode" + std::to_string(mode) + "_scale" + std::to_string(scale) + ".png");
            // The trace is drawn in its colour inside the plot, and some text is drawn.
            EXPECT_GT(canvas.Count(kRed, RECT{0, 0, w, h}), w / 4) << mode << "," << scale;
            EXPECT_GT(canvas.Count(RGB(0, 0, 0), RECT{0, 0, w, h}), 20);
        }
    }
    // A time trace with a value marker.
    std::vector<long> wave(1024);
    // A decaying sine over 1024 samples spanning 0.4 s, its peak well below full scale.
    for (int i = 0; i < 1024; ++i)
        wave[i] = static_cast<long>(6000000.0 * std::exp(-i / 200.0) * std::sin(i * 0.15));
    SendraDisplayPort port;
    port.AddXAxis(new TraceXAxisWithTicks);
    auto* marker = new TraceYAxisWithValueMarker;
    // The marker is set at Y value 0.5 and is drawn in its own colour, whose pixels are counted at
    // the end.
    marker->SetValue(0.5);
    port.AddYAxis(marker);
    auto* t = new Trace2DBuffData(1.0 / 8388607.0, L"g", 0.0, 0.4, L"s", 1024, wave.data(), DISP_CPX_SIGNED);
    t->SetTraceName(L"CH1");
    port.AddTrace(t);
    port.SetTraceColour(kBlue);
    GraphCanvas canvas(240, 120);
    port.Draw(canvas.dc(), canvas.Area());
    canvas.Save("time_marker.png");
    EXPECT_GT(canvas.Count(kBlue, canvas.Area()), 50);
    EXPECT_GT(canvas.Count(RGB(230, 120, 0), canvas.Area()), 50);
}

// A log scale reaches down to the traces' smallest value, at least four and at most seven
// decades below its top, so a deep antiresonance stays in the graph.
TEST(DisplayPort, LogScalesReachTheSmallestValue)
{
    struct Case {
        double smallest;  // fraction of the full scale
        double expansion; // the graph's Y expansion: the top is the full scale divided by it
        double top, bottom;
    };
    const Case cases[] = {
        {0.2, 1.0, 1.0, 1e-4},   // within four decades: four
        {3e-5, 1.0, 1.0, 1e-5},  // five
        {2e-7, 1.0, 1.0, 1e-7},  // seven
        {2e-7, 0.01, 100.0, 1e-5}, // nine would be needed: seven at most
    };
    // The bottom is the decade at or below the smallest value, kept between four and seven decades
    // under the top. 3e-5 goes to 1e-5; with a top of 100, the seven-decade limit stops 2e-7 at
    // 1e-5.
    for (const Case& c : cases) {
        // The full-scale first point sets the top at 1.0 / expansion. The second point is the
        // smallest nonzero value, and the + 1 keeps it above zero when the product truncates. The
        // 0 takes no part, so the bottom stays finite.
        std::vector<long> data = {8388607, static_cast<long>(8388607 * c.smallest) + 1, 0, 4000000};
        SendraDisplayPort port;
        port.AddTrace(new Trace2DBuffData(1.0 / 8388607.0, L"g/N", 0.0, 100.0, L"Hz", 4, data.data(), DISP_CPX_MAGNITUDE));
        port.SetYScale(DISP_Y_LOG);
        port.SetYExpansion(c.expansion);
        port.UpdateLayout();
        EXPECT_DOUBLE_EQ(port.GetView().dYMax, c.top) << c.smallest;
        EXPECT_NEAR(port.GetView().dYMin, c.bottom, c.bottom * 1e-9) << c.smallest;
    }
}

// The header names the Y unit above the scale and shows every colour a trace is drawn in:
// the magnitude's red and its good-coherence green.
TEST(DisplayPort, TheHeaderShowsTheUnitAndEveryColourOfATrace)
{
    const std::vector<long> data = Resonance(401, 80, 0.5);
    for (int mode : {1, 2}) {
        SendraDisplayPort port;
        MagnitudePort(port, data, 2.0 / 8388607.0);
        // A second magnitude trace over the same data, coloured green, so the header must show
        // both colours.
        auto* good = new Trace2DBuffData(2.0 / 8388607.0, L"m/s/N", 0.0, 1000.0, L"Hz", 401, data.data(), DISP_CPX_MAGNITUDE);
        good->SetTraceName(L"Mag CH1");
        port.AddTrace(good);
        constexpr COLORREF kGreen = 51200;
        port.SetTraceColour(kGreen);
        const int text = mode == 2 ? 14 : 11;
        port.SetTextHeight(text);
        const int w = mode == 2 ? 640 : 240;
        GraphCanvas canvas(w, 120);
        port.Draw(canvas.dc(), canvas.Area());
        canvas.Save("header_mode" + std::to_string(mode) + ".png");
        // The header strip: the text height plus four pixels from the top.
        const RECT strip{0, 0, w, text + 4};
        EXPECT_GT(canvas.Count(kRed, strip), 4) << mode;
        EXPECT_GT(canvas.Count(kGreen, strip), 4) << mode;
        // The unit's text at the left end of the strip, over the Y labels.
        const QXGdi::Image pixels = canvas.Pixels();
        // Counts pixels other than 0xFFFFFF in the header's leftmost 30 columns, where the unit is
        // written.
        int inked = 0;
        for (int y = 0; y < text + 4; ++y)
            for (int x = 0; x < 30; ++x)
                inked += pixels.At(x, y) != 0xFFFFFF ? 1 : 0;
        EXPECT_GT(inked, 10) << mode;
    }
}

TEST(GraphTicks, OneTwoFiveStepsAndDecades)
{
    // A 1000 span asked for about 5 ticks gets step 200; -1 to 1 asked for 4 gets step 0.5; a
    // zero-width range gets none.
    EXPECT_EQ(GraphTicks::Linear(0.0, 1000.0, 5), (std::vector<double>{0, 200, 400, 600, 800, 1000}));
    EXPECT_EQ(GraphTicks::Linear(-1.0, 1.0, 4), (std::vector<double>{-1.0, -0.5, 0.0, 0.5, 1.0}));
    EXPECT_TRUE(GraphTicks::Linear(1.0, 1.0, 4).empty());
    // Decades from 1e-4 to 1 are the five powers 1e-4, 1e-3, 1e-2, 1e-1 and 1.
    EXPECT_EQ(GraphTicks::Decades(1e-4, 1.0, 8).size(), 5u);
    EXPECT_EQ(GraphTicks::Label(0.25, 0.05), L"0.25");
    EXPECT_EQ(GraphTicks::Label(1500.0, 500.0), L"1500");
    // Labels beyond the plain range share one short exponent form.
    EXPECT_EQ(GraphTicks::Label(0.001, 0.001), L"0.001");
    EXPECT_EQ(GraphTicks::Label(1e-4, 1e-4), L"1e-4");
    EXPECT_EQ(GraphTicks::Label(1e-5, 1e-5), L"1e-5");
    EXPECT_EQ(GraphTicks::Label(2.5e-4, 2.5e-4), L"2.5e-4");
    EXPECT_EQ(GraphTicks::Label(2e5, 1e5), L"2e5");
    // 9.99e-4 with step 1e-4 rounds up to 1e-3 before it is written.
    EXPECT_EQ(GraphTicks::Label(9.99e-4, 1e-4), L"1e-3");
}

TEST(GraphTicks, AtLeastThreeTicksOnAnyRange)
{
    // Asked for 2 ticks over -180 to 180, step 100 gives three ticks inside the range rather than
    // fewer.
    EXPECT_EQ(GraphTicks::Linear(-180.0, 180.0, 2), (std::vector<double>{-100.0, 0.0, 100.0}));
    EXPECT_GE(GraphTicks::Linear(-200.0, 200.0, 1).size(), 3u);
}
