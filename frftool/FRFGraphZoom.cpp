/*
 * Places graphs by a fixed table of fractions of the placeholder and walks a zoom index through
 * the expand factors. Step and Turn move a Zoom's nIndex and nDirection, and Factor turns the
 * index into a factor. CentreOn and Follow then set the visible window from that factor.
 */
#include "FRFGraphZoom.h"

#include <algorithm>

namespace FRFTool {

namespace FRFGraphZoom {

namespace {
struct Layout {
    int count, index;
    double left, top, right, bottom;
};
// One to three graphs stack in equal horizontal bands; four make a two-by-two grid.
constexpr Layout kLayouts[] = {
    {1, 0, 0.0, 0.0, 1.0, 1.0},   {2, 0, 0.0, 0.0, 1.0, 0.5},   {2, 1, 0.0, 0.5, 1.0, 1.0},
    {3, 0, 0.0, 0.0, 1.0, 0.333}, {3, 1, 0.0, 0.333, 1.0, 0.667}, {3, 2, 0.0, 0.667, 1.0, 1.0},
    {4, 0, 0.0, 0.0, 0.5, 0.5},   {4, 1, 0.5, 0.0, 1.0, 0.5},   {4, 2, 0.0, 0.5, 0.5, 1.0},
    {4, 3, 0.5, 0.5, 1.0, 1.0},
};
} // namespace

RECT GetGraphRect(const RECT& placeholder, int count, int index)
{
    const int w = placeholder.right - placeholder.left;
    const int h = placeholder.bottom - placeholder.top;
    for (const Layout& l : kLayouts) {
        if (l.count == count && l.index == index) {
            // Edges round to the nearest pixel. For a 300-pixel height, graph 1 of 3 runs from
            // 99.9, rounded to 100, to 200.1, rounded to 200.
            return RECT{placeholder.left + static_cast<int>(w * l.left + 0.5),
                        placeholder.top + static_cast<int>(h * l.top + 0.5),
                        placeholder.left + static_cast<int>(w * l.right + 0.5),
                        placeholder.top + static_cast<int>(h * l.bottom + 0.5)};
        }
    }
    return RECT{0, 0, 0, 0};
}

int CalcExpandFactorCount(int lines)
{
    if (lines <= 801)
        return 4;
    if (lines <= 1601)
        return 5;
    if (lines <= 3201)
        return 6;
    return 7;
}

void Zoom::Step()
{
    if (nDirection == 0) {
        // With nCount 4, zooming goes 0, 1, 2, 3 and turns at 3, then goes 2, 1, 0 and turns at 0.
        nIndex = std::min(nIndex + 1, nCount - 1);
        if (nIndex >= nCount - 1)
            nDirection = 1;
    } else {
        nIndex = std::max(nIndex - 1, 0);
        if (nIndex <= 0)
            nDirection = 0;
    }
}

void Zoom::Turn()
{
    // At either end the direction already points the only way, so nothing changes there.
    if (nDirection == 0 && nIndex > 0)
        nDirection = 1;
    else if (nDirection == 1 && nIndex < nCount - 1)
        nDirection = 0;
}

void Zoom::CentreOn(double x, double fmax)
{
    // With fmax 1000 and factor 5 the span is 200. For x = 950 the start 850 would overrun, so the
    // window becomes 800 to 1000.
    const double span = fmax / Factor();
    double start = std::max(x - span * 0.5, 0.0);
    if (start + span > fmax)
        start = fmax - span;
    dVisibleStart = start;
    dVisibleEnd = start + span;
}

void Zoom::Follow(double x, double fmax)
{
    const double span = dVisibleEnd - dVisibleStart;
    if (x < dVisibleStart) {
        // With a window of 0 to 200, fmax 1000 and x = 250, the end becomes 300 and the start 100,
        // keeping the width.
        dVisibleStart = std::max(x - span * 0.25, 0.0);
        dVisibleEnd = dVisibleStart + span;
    } else if (x > dVisibleEnd) {
        dVisibleEnd = std::min(x + span * 0.25, fmax);
        dVisibleStart = dVisibleEnd - span;
    }
}

} // namespace FRFGraphZoom

} // namespace FRFTool
