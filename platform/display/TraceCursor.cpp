/*
 * Reads the cursor's point from its port's first trace, and derives the readout text and the X
 * positions of its vertical lines from that point.
 */
#include "TraceCursor.h"

#include "QXLibStr.h"
#include "SendraDisplayPort.h"
#include "Trace2D.h"

const Trace2D* TraceCursor::GetTrace() const
{
    // Without an attached port, or with no traces, the result is null and every readout is empty.
    return m_pPort && m_pPort->GetTraceCount() > 0 ? m_pPort->GetTrace(0) : nullptr;
}

bool TraceCursor::GetReadout(double& x, double& y) const
{
    const Trace2D* trace = GetTrace();
    if (!trace || trace->GetNumPoints() < 1)
        return false;
    // The position may stray outside the trace through the increment and decrement calls. Reading
    // clamps it to 0..n-1 but leaves the stored position as it is.
    const int i = m_nPosition < 0 ? 0 : (m_nPosition >= trace->GetNumPoints() ? trace->GetNumPoints() - 1 : m_nPosition);
    x = trace->GetXValue(i);
    y = trace->GetYValue(i);
    return true;
}

void TraceCursor::SeekToNextPeak()
{
    const Trace2D* trace = GetTrace();
    if (!trace)
        return;
    const int n = trace->GetNumPoints();
    // The search starts past the current point and stops before the last one, since a peak needs a
    // right neighbour.
    for (int i = (m_nPosition < 0 ? 0 : m_nPosition) + 1; i < n - 1; ++i) {
        const double y = trace->GetYValue(i);
        // A peak must rise strictly from the left but may equal the right neighbour, so 1, 3, 3, 2
        // stops at the first 3.
        if (y > trace->GetYValue(i - 1) && y >= trace->GetYValue(i + 1)) {
            m_nPosition = i;
            return;
        }
    }
}

std::vector<double> TraceCursor::GetMarkerXValues() const
{
    double x = 0.0, y = 0.0;
    if (!GetReadout(x, y))
        return {};
    return {x};
}

std::wstring TraceCursor::FormatReadoutValue(double value, int digits)
{
    // Plain decimals, never an exponent: a user reads 0.00004447 g/N, not 4.447e-05.
    return QXLib::Str::SIFormat(value, digits, 2).W();
}

std::wstring TraceCursor::GetReadoutText() const
{
    double x = 0.0, y = 0.0;
    const Trace2D* trace = GetTrace();
    if (!trace || !GetReadout(x, y))
        return L"";
    return FormatReadoutValue(x, 5) + L" " + trace->GetXUnits() + L"  " + FormatReadoutValue(y, 4) + L" " + trace->GetYUnits();
}

std::vector<double> HarmonicTraceCursor::GetMarkerXValues() const
{
    std::vector<double> xs = TraceCursor::GetMarkerXValues();
    if (xs.empty() || m_nMode == 0 || !(xs[0] > 0.0))
        return xs;
    const double base = m_nMode == 2 ? xs[0] / 2.0 : xs[0];
    // Example: cursor at 1000. Mode 1 marks 2000..10000. Mode 2 takes 500 as base and marks 500,
    // 1500, 2000, 2500 up to 5000, skipping 1000, which is the cursor itself.
    for (int k = m_nMode == 2 ? 1 : 2; k <= 10; ++k) {
        if (m_nMode == 2 && k == 2)
            continue; // the cursor itself
        xs.push_back(base * k);
    }
    return xs;
}
