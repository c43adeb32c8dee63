#pragma once
// The geometry of the measurement page's graphs: where each of one to four graphs lies in the
// placeholder, how many X expand factors the line count allows, how the plus/minus and dot
// keys walk through them, and the visible X window around the cursor.

#include "CeTypes.h"

namespace FRFTool {

namespace FRFGraphZoom {

constexpr double k_adExpandFactors[7] = {1, 2, 5, 10, 20, 50, 100};

// Graph `index` of `count` in the placeholder; empty for a count or index without a layout.
RECT GetGraphRect(const RECT& placeholder, int count, int index);

// 4 factors up to 801 lines, 5 up to 1601, 6 up to 3201, else 7.
int CalcExpandFactorCount(int lines);

// The zoom state of the keys: direction 0 zooms in, 1 out.
struct Zoom {
    int nDirection = 0;
    int nIndex = 0;
    int nCount = 4;
    double dVisibleStart = 0.0;
    double dVisibleEnd = 0.0;
    double dBase = 1.0;

    double Factor() const { return k_adExpandFactors[nIndex] * dBase; }
    // Plus/minus: one factor on in the current direction, turning at either end.
    void Step();
    // Dot: turn the direction where that is possible.
    void Turn();
    // The visible window of span fmax / factor centred on x, kept within 0 .. fmax.
    void CentreOn(double x, double fmax);
    // After a cursor move to x: when x left the window, it jumps by a quarter of its width.
    void Follow(double x, double fmax);
};

} // namespace FRFGraphZoom

} // namespace FRFTool
