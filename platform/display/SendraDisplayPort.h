#pragma once
// SendraDisplayPort: one graph: its axes, its traces in drawing order with their colours, its
// cursors, the X zoom (expansion and start) and the Y expansion and scale. The port owns what
// is handed to it. Draw paints the whole graph into a rectangle: a strip with the trace names
// and the cursor readout, the plot with grid, traces, cursor and value marker, and the tick
// labels of both axes.
//
// The visible X range is start .. start + full range / X expansion, in the first trace's X
// units. The visible Y range is the first trace's full scale / Y expansion: from its negative
// for signed traces, from 0 for magnitudes; log and dB scales reach down to the traces'
// smallest value, at least four decades (80 dB) and at most seven below the top.

#include <memory>
#include <vector>

#include "AfxGdi.h"
#include "Trace2D.h"
#include "TraceAxis.h"
#include "TraceCursor.h"

class SendraDisplayPort {
public:
    static constexpr int k_nLogDecades = 4;
    static constexpr int k_nMaxLogDecades = 7;

    SendraDisplayPort() = default;
    SendraDisplayPort(const SendraDisplayPort&) = delete;
    SendraDisplayPort& operator=(const SendraDisplayPort&) = delete;

    void RemoveXAxis() { m_pXAxis.reset(); }
    void AddXAxis(TraceAxis* axis) { m_pXAxis.reset(axis); }
    void RemoveYAxis() { m_pYAxis.reset(); }
    void AddYAxis(TraceAxis* axis) { m_pYAxis.reset(axis); }
    TraceAxis* GetXAxis() const { return m_pXAxis.get(); }
    TraceAxis* GetYAxis() const { return m_pYAxis.get(); }

    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    Trace2D* GetTrace(int i) const;
    COLORREF GetTraceColour(int i) const;
    // Takes the trace; it is drawn after those before it. Returns its index.
    int AddTrace(Trace2D* trace);
    // Colour of the trace added last.
    void SetTraceColour(COLORREF colour);
    bool RemoveTrace(int i);

    TraceCursor* GetCursor(int i) const;
    bool RemoveCursor(int i);
    void AddCursor(TraceCursor* cursor);

    void SetXExpansion(double factor) { m_dXExpansion = factor > 0.0 ? factor : 1.0; }
    double GetXExpansion() const { return m_dXExpansion; }
    void SetXStart(double x) { m_dXStart = x; }
    double GetXStart() const { return m_dXStart; }
    void SetYExpansion(double factor) { m_dYExpansion = factor > 0.0 ? factor : 1.0; }
    double GetYExpansion() const { return m_dYExpansion; }
    // 0 linear, 1 logarithmic, 2 dB (DispYScale).
    void SetYScale(int scale) { m_nYScale = scale; }
    int GetYScale() const { return m_nYScale; }

    // Recompute the view from the traces and the settings (the layout updates), and take a
    // trace's data as changed.
    void UpdateLayout();
    void UpdateTrace(int i);

    // The view the traces are drawn with, and the visible X range in the first trace's units.
    const TraceView& GetView() const { return m_view; }
    void GetVisibleX(double& start, double& end) const;

    void SetTextHeight(int pixels) { m_nTextHeight = pixels; }
    void Draw(CDC& dc, const RECT& area);

private:
    struct Entry {
        std::unique_ptr<Trace2D> trace;
        COLORREF colour = RGB(0, 0, 0);
    };

    void DrawYAxis(CDC& dc, const RECT& plot, CFont& font);
    void DrawXAxis(CDC& dc, const RECT& plot, CFont& font);
    void DrawHeader(CDC& dc, const RECT& strip, int plotLeft, CFont& bold);
    int LogDecades(double top) const;

    std::unique_ptr<TraceAxis> m_pXAxis;
    std::unique_ptr<TraceAxis> m_pYAxis;
    std::vector<Entry> m_traces;
    std::vector<std::unique_ptr<TraceCursor>> m_cursors;
    double m_dXExpansion = 1.0;
    double m_dXStart = 0.0;
    double m_dYExpansion = 1.0;
    int m_nYScale = DISP_Y_LINEAR;
    int m_nTextHeight = 11;
    TraceView m_view;
};
