#pragma once
// Trace2D: one trace of a graph: points with X and Y values, a name, units, and the drawing of
// its polyline into the graph area. The port sets the view (TraceView) before it draws, so
// ScaleX and ScaleY map values into the area.
//
// X maps by the fraction of the trace's own X range: traces of one graph line up point for
// point even when one counts its X in hertz and another in points.

#include <string>

#include "AfxGdi.h"
#include "CObject.h"

// How a trace's integers are read: 0 magnitudes (never negative), 2 signed values.
enum DispCpxFormat {
    DISP_CPX_MAGNITUDE = 0,
    DISP_CPX_REAL = 1,
    DISP_CPX_SIGNED = 2,
};

// Vertical scale of a graph: the port's Y-scale field.
enum DispYScale {
    DISP_Y_LINEAR = 0,
    DISP_Y_LOG = 1,
    DISP_Y_DB = 2,
};

struct TraceView {
    double dXFractionStart = 0.0; // visible part of the X range, as fractions of it
    double dXFractionSpan = 1.0;
    double dYMin = -1.0;          // visible Y values (for log and dB: dYMin > 0)
    double dYMax = 1.0;
    int nYScale = DISP_Y_LINEAR;
};

class PeakFinder;

class Trace2D : public CObject {
public:
    ~Trace2D() override = default;

    virtual void Draw(CDC* dc, const RECT& area);

    virtual int GetNumPoints() const = 0;
    virtual double GetXValue(int i) const = 0;
    virtual double GetYValue(int i) const = 0;
    virtual void GetXMinMax(double& min, double& max) const = 0;
    virtual void GetYMinMax(double& min, double& max) const;
    virtual const wchar_t* GetXUnits() const = 0;
    virtual const wchar_t* GetYUnits() const = 0;
    virtual double GetXStep() const = 0;
    // The value of full scale (integer traces: 8388607 counts); the port scales by it.
    virtual double GetFullScale() const;
    virtual DispCpxFormat GetFormat() const { return DISP_CPX_SIGNED; }

    const wchar_t* GetTraceName() const { return m_strName.c_str(); }
    void SetTraceName(const wchar_t* name) { m_strName = name ? name : L""; }
    PeakFinder* GetPeakFinder() const { return m_pPeakFinder; }
    void SetPeakFinder(PeakFinder* finder) { m_pPeakFinder = finder; }

    void SetView(const TraceView& view) { m_view = view; }
    const TraceView& GetView() const { return m_view; }
    // Pixel positions in area of an X value and a Y value under the current view; clamped
    // far outside the area so the drawing layer never sees huge coordinates.
    int ScaleX(double x, const RECT& area) const;
    int ScaleY(double y, const RECT& area) const;

private:
    std::wstring m_strName;
    PeakFinder* m_pPeakFinder = nullptr;
    TraceView m_view;
};
