/*
 * Draws a coherence-masked trace as separate polylines, skipping zero points; the constructor
 * gives the base class point indices as its X range and keeps the hertz range aside.
 */
#include "Trace2DCohColoured.h"

namespace FRFTool {

// With count 0 the index range is 0 to 0, instead of wrapping the unsigned count - 1.
Trace2DCohColoured::Trace2DCohColoured(double scale, const wchar_t* yUnits, double xStart, double xEnd,
                                       const wchar_t* xUnits, unsigned long count, const long* data,
                                       DispCpxFormat format)
    : Trace2DBuffData(scale, yUnits, 0.0, count > 0 ? static_cast<double>(count - 1) : 0.0, xUnits, count, data, format),
      m_dFirstX(xStart), m_dLastX(xEnd)
{
}

void Trace2DCohColoured::Draw(CDC* dc, const RECT& area)
{
    const int n = GetNumPoints();
    if (!dc || n < 1)
        return;
    auto at = [&](int i) { return POINT{ScaleX(GetXValue(i), area), ScaleY(GetYValue(i), area)}; };
    bool drawing = false;
    if (GetYValueInt(0) != 0) {
        const POINT p = at(0);
        dc->MoveTo(p);
        dc->LineTo(p.x + 1, p.y); // a dot
        dc->MoveTo(p);
        drawing = true;
    }
    // Example: values 0, 5, 5, 0, 7 give a dot at point 1, a line to point 2, a break at 3 and a
    // lone dot at 4.
    for (int i = 1; i < n; ++i) {
        const bool previous = GetYValueInt(i - 1) != 0;
        const bool current = GetYValueInt(i) != 0;
        if (!previous && current) {
            drawing = true;
            const POINT p = at(i);
            dc->MoveTo(p);
            dc->LineTo(p.x + 1, p.y);
            dc->MoveTo(p);
        } else if (!current && previous) {
            drawing = false;
        }
        if (drawing && previous && current)
            dc->LineTo(at(i));
    }
}

} // namespace FRFTool
