/*
 * Keeps one graph's traces with their colours, its cursors, axes and zoom settings, and paints the
 * whole graph with GDI. Draw first calls UpdateLayout, which builds a TraceView from the first
 * trace and the expansion, start and scale settings and copies it into every trace.
 * Trace2D::ScaleX and ScaleY then turn values into pixels for the grid, tick labels, value marker,
 * polylines and cursor lines. The header strip is drawn last, with the Y unit, the trace names
 * with colour swatches, and the first cursor's readout. Index 0 of the traces is the reference for
 * everything that needs an X range or scale.
 */
#include "SendraDisplayPort.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "GraphTicks.h"

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(96, 96, 96);
constexpr COLORREF kGrid = RGB(225, 225, 225);
constexpr COLORREF kCursor = RGB(64, 64, 64);
constexpr COLORREF kMarker = RGB(230, 120, 0);

void MakeFont(CFont& font, int height, int weight)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    font.CreateFontIndirect(&lf);
}

void HorizontalLine(CDC& dc, int x0, int x1, int y)
{
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
}

void VerticalLine(CDC& dc, int x, int y0, int y1)
{
    dc.MoveTo(x, y0);
    dc.LineTo(x, y1);
}

} // namespace

Trace2D* SendraDisplayPort::GetTrace(int i) const
{
    // Any index out of range gives null, so callers that ask for trace 0 on an empty port simply
    // skip their drawing.
    return i >= 0 && i < GetTraceCount() ? m_traces[i].trace.get() : nullptr;
}

COLORREF SendraDisplayPort::GetTraceColour(int i) const
{
    return i >= 0 && i < GetTraceCount() ? m_traces[i].colour : RGB(0, 0, 0);
}

// The port takes ownership of the trace. A null trace is not stored and gives -1.
int SendraDisplayPort::AddTrace(Trace2D* trace)
{
    if (!trace)
        return -1;
    // Each new trace starts black. SetTraceColour only reaches the last entry, so the colour must
    // be set right after AddTrace.
    m_traces.push_back({std::unique_ptr<Trace2D>(trace), RGB(0, 0, 0)});
    return GetTraceCount() - 1;
}

void SendraDisplayPort::SetTraceColour(COLORREF colour)
{
    if (!m_traces.empty())
        m_traces.back().colour = colour;
}

bool SendraDisplayPort::RemoveTrace(int i)
{
    if (i < 0 || i >= GetTraceCount())
        return false;
    // Later traces shift down one index. Removing trace 0 makes the next one the reference for
    // axes, layout and cursors.
    m_traces.erase(m_traces.begin() + i);
    return true;
}

TraceCursor* SendraDisplayPort::GetCursor(int i) const
{
    return i >= 0 && i < static_cast<int>(m_cursors.size()) ? m_cursors[i].get() : nullptr;
}

bool SendraDisplayPort::RemoveCursor(int i)
{
    if (i < 0 || i >= static_cast<int>(m_cursors.size()))
        return false;
    m_cursors.erase(m_cursors.begin() + i);
    return true;
}

void SendraDisplayPort::AddCursor(TraceCursor* cursor)
{
    if (!cursor)
        return;
    // The cursor is attached before it is stored so that it reads this port's first trace. Only
    // cursor 0 is drawn and read out.
    cursor->Attach(this);
    m_cursors.emplace_back(cursor);
}

void SendraDisplayPort::UpdateLayout()
{
    TraceView v;
    v.nYScale = m_nYScale;
    const Trace2D* ref = GetTrace(0);
    if (ref) {
        double x0 = 0.0, x1 = 0.0;
        ref->GetXMinMax(x0, x1);
        const double range = x1 - x0;
        // Example: X range 0..1000, X expansion 4, start 250: span 0.25 and start fraction 0.25,
        // so 250..500 is visible. If the X range is empty, the start fraction is 0.
        v.dXFractionSpan = 1.0 / m_dXExpansion;
        v.dXFractionStart = range > 0.0 ? (m_dXStart - x0) / range : 0.0;
        double top = ref->GetFullScale() / m_dYExpansion;
        // A full scale that is zero, negative, NaN or infinite falls back to 1, so the linear
        // range is never empty and the log of dYMin stays defined.
        if (!(top > 0.0) || !std::isfinite(top))
            top = 1.0;
        if (m_nYScale == DISP_Y_LINEAR) {
            v.dYMax = top;
            v.dYMin = ref->GetFormat() == DISP_CPX_MAGNITUDE ? 0.0 : -top;
        } else {
            v.dYMax = top;
            // Example: top 1 with 5 decades needed gives dYMin 1e-5. Log and dB views share these
            // limits.
            v.dYMin = top * std::pow(10.0, -LogDecades(top));
        }
    }
    // With no traces the default view is kept, apart from the scale.
    m_view = v;
    for (Entry& e : m_traces)
        e.trace->SetView(m_view);
}

// Enough decades below the top for the smallest value of the traces, within the least and
// the most a graph shows.
int SendraDisplayPort::LogDecades(double top) const
{
    double lowest = top;
    for (const Entry& e : m_traces) {
        for (int i = 0; i < e.trace->GetNumPoints(); ++i) {
            const double y = e.trace->GetYValue(i);
            if (y > 0.0 && y < lowest)
                lowest = y;
        }
    }
    // Only positive values count. The small epsilon keeps exact powers of ten from rounding up:
    // top 1 and lowest 1e-4 need 4 decades, not 5. If every value is at or below zero, lowest
    // stays at top, the result is 0, and the clamp raises it to k_nLogDecades.
    const int needed = static_cast<int>(std::ceil(std::log10(top / lowest) - 1e-9));
    return std::clamp(needed, k_nLogDecades, k_nMaxLogDecades);
}

void SendraDisplayPort::UpdateTrace(int i)
{
    // The current view is copied without being recomputed. After a change in settings, call
    // UpdateLayout.
    if (Trace2D* t = GetTrace(i))
        t->SetView(m_view);
}

void SendraDisplayPort::GetVisibleX(double& start, double& end) const
{
    start = end = 0.0;
    if (const Trace2D* ref = GetTrace(0)) {
        double x0 = 0.0, x1 = 0.0;
        ref->GetXMinMax(x0, x1);
        // This inverts UpdateLayout's fractions. Continuing its example gives 250..500.
        start = x0 + m_view.dXFractionStart * (x1 - x0);
        end = start + m_view.dXFractionSpan * (x1 - x0);
    }
}

void SendraDisplayPort::Draw(CDC& dc, const RECT& area)
{
    // The view is recomputed on every paint, so setting changes and new data take effect without a
    // separate call.
    UpdateLayout();
    dc.FillSolidRect(&area, kBackground);
    CFont font, bold;
    MakeFont(font, m_nTextHeight, FW_NORMAL);
    MakeFont(bold, m_nTextHeight, FW_BOLD);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kText);

    // Room for the Y labels: the widest of the labels this range can show.
    SIZE sample = dc.GetTextExtent(L"-0.0000");
    const int strip = m_nTextHeight + 4;
    // The left margin fits the widest Y label, the top strip fits the header, and the bottom
    // leaves one text row for X labels.
    RECT plot{area.left + sample.cx + 4, area.top + strip, area.right - 4, area.bottom - m_nTextHeight - 5};
    // Below 8 pixels in either direction nothing is drawn apart from the background, and the old
    // font is restored.
    if (plot.right - plot.left < 8 || plot.bottom - plot.top < 8) {
        dc.SelectObject(oldFont);
        return;
    }

    DrawYAxis(dc, plot, font);
    DrawXAxis(dc, plot, font);

    // The clip keeps the marker, polylines and cursor lines inside the plot. RestoreDC removes the
    // clip again before the frame and header are drawn.
    const int saved = dc.SaveDC();
    RECT clip{plot.left, plot.top, plot.right, plot.bottom};
    dc.IntersectClipRect(&clip);
    // The value marker appears only when the Y axis is a TraceYAxisWithValueMarker, placed with
    // the first trace's Y scaling.
    if (auto* marker = dynamic_cast<TraceYAxisWithValueMarker*>(m_pYAxis.get())) {
        if (const Trace2D* ref = GetTrace(0)) {
            CPen pen(PS_SOLID, 1, kMarker);
            CPen* old = dc.SelectObject(&pen);
            HorizontalLine(dc, plot.left, plot.right, ref->ScaleY(marker->GetValue(), plot));
            dc.SelectObject(old);
        }
    }
    // Traces are drawn in the order they were added, so later ones lie on top. The cursor is drawn
    // after all of them.
    for (Entry& e : m_traces) {
        CPen pen(PS_SOLID, 1, e.colour);
        CPen* old = dc.SelectObject(&pen);
        e.trace->Draw(&dc, plot);
        dc.SelectObject(old);
    }
    if (const TraceCursor* cursor = GetCursor(0)) {
        if (const Trace2D* ref = GetTrace(0)) {
            CPen pen(PS_SOLID, 1, kCursor);
            CPen* old = dc.SelectObject(&pen);
            for (double x : cursor->GetMarkerXValues())
                VerticalLine(dc, ref->ScaleX(x, plot), plot.top, plot.bottom);
            dc.SelectObject(old);
        }
    }
    dc.RestoreDC(saved);

    CPen framePen(PS_SOLID, 1, kFrame);
    CPen* oldPen = dc.SelectObject(&framePen);
    // The right and bottom edges of the plot are exclusive, hence the -1 so the frame lies on the
    // last pixel row and column.
    dc.MoveTo(plot.left, plot.top);
    dc.LineTo(plot.right - 1, plot.top);
    dc.LineTo(plot.right - 1, plot.bottom - 1);
    dc.LineTo(plot.left, plot.bottom - 1);
    dc.LineTo(plot.left, plot.top);
    dc.SelectObject(oldPen);

    // The header is drawn last so that it lies over anything drawn before it.
    DrawHeader(dc, RECT{area.left + 2, area.top, area.right - 2, area.top + strip}, plot.left, bold);
    dc.SelectObject(oldFont);
}

void SendraDisplayPort::DrawHeader(CDC& dc, const RECT& strip, int plotLeft, CFont& bold)
{
    // The Y unit above the Y labels (as the X unit stands left of the X labels), the names
    // with a swatch of each colour their traces are drawn in, the cursor readout on the
    // right; the readout wins the room when they do not all fit.
    int x = strip.left;
    // Only the first trace's Y unit is shown, and only when it is not empty.
    if (const Trace2D* ref = GetTrace(0); ref && *ref->GetYUnits()) {
        const std::wstring units = ref->GetYUnits();
        RECT r{strip.left, strip.top, strip.right, strip.bottom};
        dc.DrawText(units.c_str(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        x += dc.GetTextExtent(units.c_str()).cx + 6;
    }
    // The names begin no further left than the plot's left edge.
    x = std::max(x, plotLeft);
    CFont* old = dc.SelectObject(&bold);
    std::wstring readout;
    if (const TraceCursor* cursor = GetCursor(0))
        readout = cursor->GetReadoutText();
    RECT right = strip;
    int readoutLeft = strip.right;
    if (!readout.empty()) {
        const SIZE s = dc.GetTextExtent(readout.c_str());
        // The readout's left edge is reserved before any names are placed. It is never left of the
        // strip.
        readoutLeft = std::max<int>(strip.left, strip.right - s.cx);
        dc.DrawText(readout.c_str(), &right, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    const int box = m_nTextHeight - 4;
    const int top = strip.top + (strip.bottom - strip.top - box) / 2;
    for (std::size_t i = 0; i < m_traces.size(); ++i) {
        const std::wstring name = m_traces[i].trace->GetTraceName();
        // An empty name is skipped, and so is a name equal to the one just before it, because the
        // earlier trace's entry already covers it.
        if (name.empty() || (i > 0 && name == m_traces[i - 1].trace->GetTraceName()))
            continue;
        std::vector<COLORREF> colours;
        // This gathers the distinct colours of the run of adjacent traces that share a name.
        // Example: "L" red, "L" blue, "R" red gives "L" with two swatches and "R" with one. The
        // same name further apart gets a second entry.
        for (std::size_t k = i; k < m_traces.size() && name == m_traces[k].trace->GetTraceName(); ++k)
            if (std::find(colours.begin(), colours.end(), m_traces[k].colour) == colours.end())
                colours.push_back(m_traces[k].colour);
        const int swatches = static_cast<int>(colours.size()) * box;
        // Once the swatches no longer fit before the readout, this name and every later one are
        // left out.
        if (x + swatches + 8 > readoutLeft - 6)
            break;
        for (COLORREF colour : colours) {
            dc.FillSolidRect(x, top, box, box, colour);
            x += box;
        }
        x += 3;
        // Name text is clipped 6 pixels short of the readout.
        RECT r{x, strip.top, readoutLeft - 6, strip.bottom};
        dc.DrawText(name.c_str(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        x += dc.GetTextExtent(name.c_str()).cx + 8;
    }
    dc.SelectObject(old);
}

void SendraDisplayPort::DrawYAxis(CDC& dc, const RECT& plot, CFont&)
{
    const Trace2D* ref = GetTrace(0);
    if (!ref)
        return;
    std::vector<double> ticks;
    double step = 0.0;
    if (m_view.nYScale == DISP_Y_LINEAR) {
        // The wanted tick count is about one tick per three text heights, at least 2. Example:
        // plot height 330, text height 11 gives 10.
        ticks = GraphTicks::Linear(m_view.dYMin, m_view.dYMax, std::max(2, (plot.bottom - plot.top) / (3 * m_nTextHeight)));
        // The spacing between the first two ticks sets the label precision. With fewer than two
        // ticks, 1 is used.
        step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    } else {
        // A label on every decade while they stand apart.
        ticks = GraphTicks::Decades(m_view.dYMin, m_view.dYMax, std::max(2, (plot.bottom - plot.top) / (m_nTextHeight + 1)));
    }
    CPen grid(PS_SOLID, 1, kGrid);
    CPen* old = dc.SelectObject(&grid);
    int lastLabel = -100000;
    // Ticks are walked from the highest value, which is the top pixel, so each label is compared
    // with the one drawn just above it.
    for (auto it = ticks.rbegin(); it != ticks.rend(); ++it) {
        const int y = ref->ScaleY(*it, plot);
        // Ticks outside the plot get neither a grid line nor a label.
        if (y < plot.top || y >= plot.bottom)
            continue;
        HorizontalLine(dc, plot.left, plot.right, y);
        std::wstring label;
        if (m_view.nYScale == DISP_Y_DB) {
            wchar_t buf[16];
            // A dB label is 20·log10 of the tick, rounded. Example: 0.01 gives -40.
            std::swprintf(buf, 16, L"%.0f", 20.0 * std::log10(*it));
            label = buf;
        } else {
            label = GraphTicks::Label(*it, step > 0.0 ? step : *it);
        }
        // Labels are centred on their line but kept inside the graph and apart.
        int top = std::clamp(y - m_nTextHeight / 2, plot.top - 2, plot.bottom - m_nTextHeight);
        // A label that would overlap the previous one is dropped, but its grid line stays.
        if (top < lastLabel + m_nTextHeight)
            continue;
        lastLabel = top;
        RECT r{0, top, plot.left - 3, top + m_nTextHeight + 2};
        dc.DrawText(label.c_str(), &r, DT_RIGHT | DT_SINGLELINE | DT_TOP);
    }
    dc.SelectObject(old);
}

void SendraDisplayPort::DrawXAxis(CDC& dc, const RECT& plot, CFont&)
{
    const Trace2D* ref = GetTrace(0);
    if (!ref)
        return;
    double start = 0.0, end = 0.0;
    GetVisibleX(start, end);
    const SIZE wide = dc.GetTextExtent(L"00000 ");
    // The label count comes from the plot width divided by the width of a five-digit label plus a
    // gap, at least 2.
    const int columns = std::max(2, (plot.right - plot.left) / (wide.cx + 8));
    const std::vector<double> ticks = GraphTicks::Linear(start, end, columns);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    CPen grid(PS_SOLID, 1, kGrid);
    CPen* old = dc.SelectObject(&grid);
    int lastRight = -100000;
    const std::wstring units = ref->GetXUnits();
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const int x = ref->ScaleX(ticks[k], plot);
        if (x < plot.left || x >= plot.right)
            continue;
        VerticalLine(dc, x, plot.top, plot.bottom);
        std::wstring label = GraphTicks::Label(ticks[k], step);
        const SIZE s = dc.GetTextExtent(label.c_str());
        // Labels are centred on their tick, kept inside the plot, and dropped when they come
        // within 6 pixels of the previous label.
        int left = std::clamp<int>(x - s.cx / 2, plot.left - 2, plot.right - s.cx);
        if (left < lastRight + 6)
            continue;
        lastRight = left + s.cx;
        RECT r{left, plot.bottom + 2, left + s.cx + 1, plot.bottom + 3 + m_nTextHeight + 2};
        dc.DrawText(label.c_str(), &r, DT_LEFT | DT_SINGLELINE | DT_TOP);
    }
    // The unit at the left end of the label row, clear of the first tick label.
    if (!units.empty()) {
        const SIZE s = dc.GetTextExtent(units.c_str());
        // The X unit goes in the left margin below the Y labels, and only when it fits there
        // whole.
        RECT r{2, plot.bottom + 2, plot.left - 8, plot.bottom + 3 + m_nTextHeight + 2};
        if (s.cx <= r.right - r.left)
            dc.DrawText(units.c_str(), &r, DT_LEFT | DT_SINGLELINE | DT_TOP);
    }
    dc.SelectObject(old);
}
