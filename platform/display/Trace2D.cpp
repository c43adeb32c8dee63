/*
 * Maps trace values to pixels under the view set by the port, and draws a trace as one Polyline.
 * Draw uses ScaleX and ScaleY for every point and merges points that fall on the same pixel
 * column. GetFullScale derives from GetYMinMax, which scans every point.
 */
#include "Trace2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
int ClampPixel(double v)
{
    // NaN maps to pixel 0. Other values are clamped to ±30000 and rounded.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -30000.0, 30000.0)));
}
} // namespace

void Trace2D::GetYMinMax(double& min, double& max) const
{
    min = max = 0.0;
    for (int i = 0; i < GetNumPoints(); ++i) {
        const double y = GetYValue(i);
        // With no points, min and max stay 0, so the full scale is 0.
        if (i == 0 || y < min)
            min = y;
        if (i == 0 || y > max)
            max = y;
    }
}

double Trace2D::GetFullScale() const
{
    double min = 0.0, max = 0.0;
    GetYMinMax(min, max);
    return std::max(std::fabs(min), std::fabs(max));
}

int Trace2D::ScaleX(double x, const RECT& area) const
{
    double x0 = 0.0, x1 = 0.0;
    GetXMinMax(x0, x1);
    const double fraction = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
    const double span = m_view.dXFractionSpan > 0.0 ? m_view.dXFractionSpan : 1.0;
    const int width = area.right - area.left - 1;
    // Example: plot 50..451 gives width 400. Fraction 0.5, start 0.25 and span 0.25 give 50 +
    // 1.0·400 = 450, the last column.
    return ClampPixel(area.left + (fraction - m_view.dXFractionStart) / span * width);
}

int Trace2D::ScaleY(double y, const RECT& area) const
{
    const int height = area.bottom - area.top - 1;
    double t = 0.0;
    if (m_view.nYScale == DISP_Y_LINEAR) {
        const double range = m_view.dYMax - m_view.dYMin;
        t = range > 0.0 ? (y - m_view.dYMin) / range : 0.0;
    } else {
        // Log and dB share the mapping; only the axis labels differ.
        const double lo = std::log10(m_view.dYMin);
        const double hi = std::log10(m_view.dYMax);
        // Example: view 1e-4..1 and y 0.01 give t = (-2 + 4) / 4 = 0.5. Values at or below zero,
        // or an empty range, give t of -1.
        t = (y > 0.0 && hi > lo) ? (std::log10(y) - lo) / (hi - lo) : -1.0;
        t = std::max(t, -0.01); // zero and below sit just under the axis
    }
    return ClampPixel(area.bottom - 1 - t * height);
}

void Trace2D::Draw(CDC* dc, const RECT& area)
{
    const int n = GetNumPoints();
    if (!dc || n < 1)
        return;
    // Consecutive points on one pixel column collapse to their lowest and highest pixel, so a
    // long trace costs a few points per column.
    std::vector<POINT> points;
    // The reserve assumes at most four points per column, the most flush emits.
    points.reserve(static_cast<std::size_t>(std::min(n, 4 * (area.right - area.left + 2))));
    int column = ScaleX(GetXValue(0), area);
    int first = ScaleY(GetYValue(0), area), low = first, high = first, last = first;
    auto flush = [&] {
        points.push_back({column, first});
        // The extremes are added only when they differ from the first and last points. Example:
        // pixels 100, 120, 90, 105 on one column give the points 100, 120, 90, 105; pixels 100,
        // 110 give 100, 110.
        if (low != first && low != last)
            points.push_back({column, low});
        if (high != first && high != last)
            points.push_back({column, high});
        if (last != first)
            points.push_back({column, last});
    };
    for (int i = 1; i < n; ++i) {
        const int x = ScaleX(GetXValue(i), area);
        const int y = ScaleY(GetYValue(i), area);
        if (x != column) {
            flush();
            column = x;
            first = low = high = last = y;
        } else {
            // Pixel y grows downward, so "low" holds the largest y and "high" the smallest.
            low = std::max(low, y);
            high = std::min(high, y);
            last = y;
        }
    }
    flush();
    // A single point is drawn as a one-pixel horizontal line, because a one-point Polyline draws
    // nothing.
    if (points.size() == 1) {
        dc->MoveTo(points[0]);
        dc->LineTo(points[0].x + 1, points[0].y);
        return;
    }
    dc->Polyline(points.data(), static_cast<int>(points.size()));
}
