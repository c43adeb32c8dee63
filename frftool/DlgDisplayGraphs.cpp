// The measurement page's graphs: layout in the placeholder, the traces of each graph and their
// scales, the vertical full-scale steps, the X zoom and the cursors.

#include <algorithm>
#include <cmath>

#include "DlgDisplay.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "FRFStringIds.h"
#include "FRFText.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "SensorDefinitionHelper.h"
#include "Trace2DCohColoured.h"

namespace FRFTool {

using namespace FRFIds;

namespace {
constexpr COLORREF kMagnitudeColour = 200;
constexpr COLORREF kGoodCoherenceColour = 51200;
constexpr COLORREF kTraceColour = 0xC80000;
constexpr double kFullScaleCounts = 8388607.0;
} // namespace

// Rebuilds every graph from scratch. The windows are destroyed first because CreateDisplayPort
// skips a graph whose window still exists. The zoom's factor count is then recomputed, one port is
// created per selected trace up to four, and the graphs are filled.
void DlgDisplay::InitDisplay()
{
    QXLOG(0, "Init Display...");
    DestroyDisplayPorts();
    CalcExpandFactors();
    for (int i = 0; i < m_traces.GetTraceCount() && i < k_nNumGraphs; ++i)
        CreateDisplayPort(i);
    UpdateTraces();
}

// Returns early for an existing window, so its axes are kept. Otherwise it creates the window at
// the slot for this index among the selected traces and replaces both axes. A magnitude graph
// (type 1) in continuous mode gets a Y axis with a value marker at 1.0; every other graph gets a
// ticked Y axis.
void DlgDisplay::CreateDisplayPort(int graph)
{
    DisplayGraph& g = m_aGraphs[graph];
    if (::IsWindow(g.window.m_hWnd))
        return;
    QXLOG(0, "Create display port window for graph #%d", graph);
    const RECT rect = GetGraphRect(m_traces.GetTraceCount(), graph);
    g.window.Create(QXLib::FmtStr(L"DispPort%d", graph + 1), 0x10000000, rect, this, 0xFFFF);
    g.port.RemoveXAxis();
    g.port.AddXAxis(new TraceXAxisWithTicks);
    g.port.RemoveYAxis();
    if (GetParams().m_eAcqMode == FRFParams::eContinuous && m_traces.GetTrace(graph).nType == 1) {
        auto* axis = new TraceYAxisWithValueMarker;
        axis->SetValue(1.0);
        g.port.AddYAxis(axis);
    } else {
        g.port.AddYAxis(new TraceYAxisWithTicks);
    }
}

// The placeholder must be a non-empty rectangle. An empty or inverted one only trips the verify,
// and the rectangle is still computed from it.
RECT DlgDisplay::GetGraphRect(int count, int index)
{
    if (m_rcPlaceholder.right <= m_rcPlaceholder.left || m_rcPlaceholder.bottom <= m_rcPlaceholder.top)
        QXLOG_VERIFY();
    QXLOG(0, "Placeholder rect = (%d, %d) to (%d, %d)", static_cast<int>(m_rcPlaceholder.left),
          static_cast<int>(m_rcPlaceholder.top), static_cast<int>(m_rcPlaceholder.right),
          static_cast<int>(m_rcPlaceholder.bottom));
    return FRFGraphZoom::GetGraphRect(m_rcPlaceholder, count, index);
}

void DlgDisplay::DestroyDisplayPorts()
{
    for (DisplayGraph& g : m_aGraphs) {
        if (::IsWindow(g.window.m_hWnd))
            g.window.DestroyWindow();
    }
}

// A change of view mode rebuilds the graphs through InitDisplay, which fills them itself. In the
// same mode the existing graphs are only refilled.
void DlgDisplay::DisplayTraces(int viewMode)
{
    QXLOG(0, "Display traces in view mode %d", viewMode);
    if (m_traces.GetViewMode() != viewMode) {
        m_traces.SetViewMode(viewMode);
        InitDisplay();
        return;
    }
    UpdateTraces();
}

// Refills each graph. All its traces are removed and the ones for its selection are added: type 0
// is the time trace of the input, while types 1 and 2 are the magnitude and phase of the input's
// logical channel. The Y scaling is then chosen, the zoom is applied and the window is redrawn.
void DlgDisplay::UpdateTraces()
{
    const FRFParams& p = GetParams();
    for (int i = 0; i < m_traces.GetTraceCount() && i < k_nNumGraphs; ++i) {
        DisplayGraph& g = m_aGraphs[i];
        const FRFTraceSelection::TraceInfo info = m_traces.GetTrace(i);
        QXLOG(0, "Disp Port[%d] has %d traces to remove", i, g.port.GetTraceCount());
        while (g.port.GetTraceCount() > 0)
            g.port.RemoveTrace(0);
        g.window.SetDisplayPort(&g.port);
        double peak = 0.0;
        bool shown = false;
        switch (info.nType) {
        case 0:
            shown = AddTimeTrace(i, info.nInput, peak);
            break;
        case 1:
            shown = AddMagTraces(i, p.GetLogicalChannel(info.nInput), peak);
            break;
        case 2:
            shown = AddPhaseTrace(i, p.GetLogicalChannel(info.nInput), peak);
            break;
        default:
            QXLOG(2, "Illegal trace type %d for port #%d", info.nType, i);
            break;
        }
        // A range chosen for a force in newtons means nothing for a magnitude in g/N: a graph
        // that shows another trace starts again from that trace's data.
        if (info.nType != g.nShownType || info.nInput != g.nShownInput) {
            g.nShownType = info.nType;
            g.nShownInput = info.nInput;
            g.dFullScaleRange = 1.0;
            g.bFullScaleSet = false;
        }
        // What a graph shows drives only its own scale; the page's data flag stays.
        if (info.nType == 2) {
            // Phase is always drawn unexpanded; its peak is the fixed 180 degrees.
            g.port.SetYExpansion(1.0);
        } else {
            // A graph with no data forgets its range, so the next data it shows chooses a new one.
            if (!shown) {
                g.bFullScaleSet = false;
            } else if (!g.bFullScaleSet) {
                g.dFullScaleRange = std::max(g.dFullScaleRange, peak);
                g.bFullScaleSet = true;
            }
            // The expansion is GetNext125Value(peak) divided by the range, so a smaller range
            // enlarges the trace.
            g.port.SetYExpansion(QXLib::GetNext125Value(peak) / g.dFullScaleRange);
        }
        // Only magnitude graphs follow the chosen Y scale (for example dB); all others use scale
        // 0.
        g.port.SetYScale(info.nType == 1 ? p.m_eYAxis : 0);
        // ApplyZoom sets every graph that has a cursor, not just this one.
        ApplyZoom();
        g.port.UpdateLayout();
        for (int t = 0; t < g.port.GetTraceCount(); ++t)
            g.port.UpdateTrace(t);
        if (::IsWindow(g.window.m_hWnd))
            g.window.Invalidate(FALSE);
    }
    Invalidate(FALSE);
}

// Returns false, leaving peak untouched, when there is nothing to draw. View 0 takes the current
// block of the ring for the input's role: the hammer role for the force channel, otherwise the
// logical channel. View 1 takes the captured hit's hammer or response target. View 2 has no time
// traces.
bool DlgDisplay::AddTimeTrace(int graph, int input, double& peak)
{
    const FRFParams& p = GetParams();
    const double* block = nullptr;
    int n = 0;
    switch (m_traces.GetViewMode()) {
    case 0: {
        const int role = p.IsForceChannel(input) ? FRFBlockRing::k_nHammerRole : p.GetLogicalChannel(input);
        if (role < 0 || role > 3) {
            QXLOG(2, "Unsupported channel %d", role);
            return false;
        }
        const FRFBlockRing& ring = m_measurement.GetRing();
        if (ring.GetRingLength() > 0) {
            block = ring.CurrentBlock(role);
            n = ring.GetBlockSamples();
        }
        break;
    }
    case 1:
        if (p.IsForceChannel(input)) {
            const QXLib::Array<double>& t = m_measurement.GetHammerTarget();
            block = t.GetBufferPtrRO();
            n = t.GetNumElements();
        } else if (p.IsResponseChannel(input)) {
            const QXLib::Array<double>& t = m_measurement.GetResponseTarget(p.GetLogicalChannel(input));
            block = t.GetBufferPtrRO();
            n = t.GetNumElements();
        } else {
            QXLOG(2, "Unsupported channel %d", input);
            return false;
        }
        break;
    case 2:
        QXLOG(2, "No time trace to be displayed in RESULTS view mode!");
        return false;
    default:
        QXLOG(2, "Unknown ViewMode %d", m_traces.GetViewMode());
        return false;
    }
    // The 0..3 check on input guards m_adPeakHold and m_aanTimeTrace, which are indexed by input
    // below.
    if (!IsDataShown() || !block || n < 1 || input < 0 || input > 3)
        return false;
    const double span = m_measurement.GetSpanOrFmax();
    // The shown block's own duration (the live blocks are shorter than a hit's).
    const double duration = n / (2.56 * span);
    peak = FRFHit::GetBlockPeak(block, n);
    // In the live view the peak is held per input and only grows (from 1e-5), so the scale does
    // not shrink from block to block.
    if (m_traces.GetViewMode() == 0) {
        if (peak > m_adPeakHold[input])
            m_adPeakHold[input] = peak;
        else
            peak = m_adPeakHold[input];
    }
    // Samples are stored as long counts, scaled so that GetNext125Value(peak) maps to
    // kFullScaleCounts. The trace is given the same scale to turn the counts back into units.
    const double scale = QXLib::GetNext125Value(peak) / kFullScaleCounts;
    QXLib::Array<long>& data = m_aanTimeTrace[input];
    if (data.GetNumElements() != n)
        data.SetNumElements(n);
    for (int k = 0; k < n; ++k)
        data[k] = static_cast<long>(block[k] / scale);
    QXLib::Str yUnits;
    // The force channel uses the hammer unit label, or an empty text when there is none. Other
    // inputs use their sensor's unit name.
    if (input == p.GetForceChannel()) {
        const wchar_t* label = p.m_leHammerUnits.GetLabel(p.m_eHammerUnits);
        yUnits = label ? label : L"";
    } else {
        yUnits = FRFText::Load(SensorDefinitionHelper().GetUnitNameId(p.GetSensorUnits(input)));
    }
    auto* trace = new Trace2DBuffData(scale, yUnits, 0.0, duration, FRFText::Load(IDS_UNIT_SECONDS),
                                      static_cast<unsigned long>(n), data.GetBufferPtrRO(), DISP_CPX_SIGNED);
    trace->SetTraceName(input == p.GetForceChannel()
                            ? FRFText::Load(IDS_GRAPH_FORCE)
                            : FRFText::Fill(IDS_GRAPH_CHANNEL, QXLib::FmtStr(L"%d", input + 1)));
    m_aGraphs[graph].port.AddTrace(trace);
    m_aGraphs[graph].port.SetTraceColour(kTraceColour);
    return true;
}

// Needs a response index 0..2 and a non-empty magnitude from the document. It first adds the
// magnitude over all lines in one colour. When StoreResults has filled a good-coherence array of
// the same length, it overlays that array as a coherence-coloured trace.
bool DlgDisplay::AddMagTraces(int graph, int r, double& peak)
{
    if (r < 0 || r > 2) {
        QXLOG(2, "Cannot display mag trace for Channel %d", r);
        return false;
    }
    if (!IsDataShown())
        return false;
    const FRFParams& p = GetParams();
    QXLib::Array<long>& data = m_pDoc->GetMagnitude(r);
    const int n = data.GetNumElements();
    if (n < 1)
        return false;
    const double scale = m_pDoc->GetMagnitudeScale(r);
    const wchar_t* xLabel = p.m_leXAxisUnits.GetLabel(p.m_eXAxisUnits);
    const QXLib::Str xUnits = xLabel ? xLabel : L"";
    QXLib::Str yUnits;
    // The dB unit takes precedence. In hammer mode the configured Y units are used, and otherwise
    // the units stay empty.
    if (p.m_eYAxis == FRFParams::edB)
        yUnits = FRFText::Load(IDS_UNIT_DB);
    else if (p.m_eAcqMode == FRFParams::eHammer)
        yUnits = p.m_strYAxisUnits;
    const QXLib::Str name = FRFText::Fill(IDS_GRAPH_MAGNITUDE, QXLib::FmtStr(L"%d", p.GetPhysicalChannel(r) + 1));
    SendraDisplayPort& port = m_aGraphs[graph].port;
    auto* all = new Trace2DBuffData(scale, yUnits, 0.0, p.m_dFmax, xUnits, static_cast<unsigned long>(n),
                                    data.GetBufferPtrRO(), DISP_CPX_MAGNITUDE);
    all->SetTraceName(name);
    port.AddTrace(all);
    port.SetTraceColour(kMagnitudeColour);
    if (m_aanGoodCoherence[r].GetNumElements() == n) {
        auto* good = new Trace2DCohColoured(scale, yUnits, 0.0, p.m_dFmax, xUnits, static_cast<unsigned long>(n),
                                            m_aanGoodCoherence[r].GetBufferPtrRO(), DISP_CPX_MAGNITUDE);
        good->SetTraceName(name);
        port.AddTrace(good);
        port.SetTraceColour(kGoodCoherenceColour);
    }
    // The cursor is replaced on every refill, but its position is read first and restored so it
    // stays on the same line.
    const int position = port.GetCursor(0) ? port.GetCursor(0)->GetCursorPosition() : 0;
    port.RemoveCursor(0);
    auto* cursor = new TraceQTraceCursor;
    cursor->SetHarmonicMode(0);
    port.AddCursor(cursor);
    cursor->SetCursorPosition(position);
    // n is at least 1 here, so data[0] exists. The peak is the largest count converted back
    // through the scale.
    long largest = data[0];
    for (int i = 1; i < n; ++i)
        largest = std::max(largest, data[i]);
    peak = largest * scale;
    QXLOG(0, "Mag chan %d - peak %g", r, peak);
    return true;
}

bool DlgDisplay::AddPhaseTrace(int graph, int r, double& peak)
{
    if (r < 0 || r > 2) {
        QXLOG(2, "Cannot show phase data for channel %d", r);
        return false;
    }
    if (!IsDataShown())
        return false;
    const FRFParams& p = GetParams();
    QXLib::Array<long>& data = m_pDoc->GetPhase(r);
    if (data.GetNumElements() < 1)
        return false;
    // The phase peak is fixed rather than measured; UpdateTraces ignores it for phase graphs
    // anyway.
    peak = 180.0;
    const wchar_t* xLabel = p.m_leXAxisUnits.GetLabel(p.m_eXAxisUnits);
    auto* trace = new Trace2DBuffData(m_pDoc->GetPhaseScale(r), FRFText::Load(IDS_UNIT_DEGREES), 0.0, p.m_dFmax,
                                      xLabel ? xLabel : L"", static_cast<unsigned long>(data.GetNumElements()),
                                      data.GetBufferPtrRO(), DISP_CPX_SIGNED);
    trace->SetTraceName(FRFText::Fill(IDS_GRAPH_PHASE, QXLib::FmtStr(L"%d", p.GetPhysicalChannel(r) + 1)));
    m_aGraphs[graph].port.AddTrace(trace);
    m_aGraphs[graph].port.SetTraceColour(kTraceColour);
    return true;
}

// Zoom index 0 is the unzoomed view, which always starts at 0 whatever start is stored.
void DlgDisplay::ApplyZoom()
{
    // The zoom is in the frequency unit: only the graphs with a cursor (the magnitudes) take it.
    for (DisplayGraph& g : m_aGraphs) {
        if (!g.port.GetCursor(0))
            continue;
        g.port.SetXExpansion(m_zoom.Factor());
        g.port.SetXStart(m_zoom.nIndex == 0 ? 0.0 : m_zoom.dVisibleStart);
    }
}

// Ignored while no data is shown or while shift is held. GetPrevScaleValue is applied to the
// full-scale range of all four graphs, including unused ones. bFullScaleSet stays set, so the
// stepped range survives the refill.
void DlgDisplay::OnArrowUp()
{
    if (!IsDataShown() || IsShiftKeyPressed())
        return;
    QXLib::LogBlock block("DlgDisplay::OnArrowUp");
    for (int i = 0; i < k_nNumGraphs; ++i) {
        GetPrevScaleValue(m_aGraphs[i].dFullScaleRange);
        QXLOG(0, "Graph[%d] FSR -> %g", i, m_aGraphs[i].dFullScaleRange);
    }
    UpdateTraces();
}

// Steps each graph's range to GetNext125Value of itself. A larger range gives a smaller expansion,
// so the traces shrink.
void DlgDisplay::OnArrowDown()
{
    if (!IsDataShown() || IsShiftKeyPressed())
        return;
    QXLib::LogBlock block("DlgDisplay::OnArrowDown");
    for (int i = 0; i < k_nNumGraphs; ++i) {
        m_aGraphs[i].dFullScaleRange = QXLib::GetNext125Value(m_aGraphs[i].dFullScaleRange);
        QXLOG(0, "Graph[%d] FSR -> %g", i, m_aGraphs[i].dFullScaleRange);
    }
    UpdateTraces();
}

// The index is clamped so that a smaller line count cannot leave it past the last factor.
void DlgDisplay::CalcExpandFactors()
{
    m_zoom.nCount = FRFGraphZoom::CalcExpandFactorCount(GetFRFLines());
    m_zoom.nIndex = std::min(m_zoom.nIndex, m_zoom.nCount - 1);
    // The 7 in this message is a literal, not the computed count.
    QXLOG(0, "%d expand factors for %d lines (max %d)\n", m_zoom.nCount, GetFRFLines(), 7);
}

// Only changes the zoom state and the status line; the graphs are redrawn by the next refill.
void DlgDisplay::OnDotButton()
{
    if (!IsDataShown())
        return;
    m_zoom.Turn();
    SetStatus(0);
}

// After stepping the zoom it calls CentreOn with the cursor's frequency readout. This happens once
// for each graph that has a cursor, in graph order, and the graphs are then redrawn.
void DlgDisplay::OnPlusMinusButton()
{
    if (!IsDataShown())
        return;
    m_zoom.Step();
    const double fmax = GetParams().m_dFmax;
    for (DisplayGraph& g : m_aGraphs) {
        TraceCursor* cursor = g.port.GetCursor(0);
        if (!cursor)
            continue;
        double x = 0.0, y = 0.0;
        cursor->GetReadout(x, y);
        m_zoom.CentreOn(x, fmax);
    }
    UpdateTraces();
}

// Moves every graph's cursor by the accelerated step. Direction 2 moves left and is clamped at 0;
// any other direction moves right, clamped at the last point. Graphs without a cursor or trace are
// skipped. When zoomed, Follow keeps the visible window on the cursor's frequency.
void DlgDisplay::MoveCursors(int direction)
{
    if (!IsDataShown())
        return;
    const int step = GetCursorAccelIncrement(direction);
    const double fmax = GetParams().m_dFmax;
    for (DisplayGraph& g : m_aGraphs) {
        TraceCursor* cursor = g.port.GetCursor(0);
        const Trace2D* trace = g.port.GetTrace(0);
        if (!cursor || !trace)
            continue;
        if (direction == 2) {
            cursor->DecrementCursor(step);
            cursor->SetCursorPosition(std::max(cursor->GetCursorPosition(), 0));
        } else {
            cursor->IncrementCursor(step);
            cursor->SetCursorPosition(std::min(cursor->GetCursorPosition(), trace->GetNumPoints() - 1));
        }
        if (m_zoom.Factor() != 1.0) {
            double x = 0.0, y = 0.0;
            cursor->GetReadout(x, y);
            m_zoom.Follow(x, fmax);
        }
    }
    QXLOG(0, "Update X-axes to visible start %g", m_zoom.dVisibleStart);
    UpdateTraces();
    SetStatus(0);
}

void DlgDisplay::OnArrowLeft() { MoveCursors(2); }
void DlgDisplay::OnArrowRight() { MoveCursors(3); }

// Modes cycle 0 → 1 → 2 → 0, and an unknown mode falls back to 0. Only cursors that are
// HarmonicTraceCursor take the new mode.
void DlgDisplay::CycleCursorMode()
{
    if (!IsDataShown())
        return;
    switch (m_nCursorMode) {
    case 0:
    case 1:
        ++m_nCursorMode;
        break;
    case 2:
        m_nCursorMode = 0;
        break;
    default:
        QXLOG(2, "Unknown cursor mode %d", m_nCursorMode);
        m_nCursorMode = 0;
        break;
    }
    for (DisplayGraph& g : m_aGraphs) {
        if (auto* cursor = dynamic_cast<HarmonicTraceCursor*>(g.port.GetCursor(0))) {
            cursor->SetHarmonicMode(m_nCursorMode);
            if (::IsWindow(g.window.m_hWnd))
                g.window.Invalidate(FALSE);
        }
    }
    Invalidate(TRUE);
}

} // namespace FRFTool
