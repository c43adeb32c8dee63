#pragma once
// Trace2DCohColoured: the good-coherence magnitude over the full magnitude. Points of value 0
// (lines of poor coherence) are not drawn: each run of non-zero points is one polyline
// starting with a dot, a lone point is a dot. The X range is the point index (0 .. count - 1);
// the graph maps it by fraction, so the trace lies on the magnitude drawn in hertz.

#include "Trace2DBuffData.h"

namespace FRFTool {

class Trace2DCohColoured : public Trace2DBuffData {
public:
    Trace2DCohColoured(double scale, const wchar_t* yUnits, double xStart, double xEnd, const wchar_t* xUnits,
                       unsigned long count, const long* data, DispCpxFormat format);

    void Draw(CDC* dc, const RECT& area) override;

    double GetFirstX() const { return m_dFirstX; }
    double GetLastX() const { return m_dLastX; }

private:
    double m_dFirstX;
    double m_dLastX;
};

} // namespace FRFTool
