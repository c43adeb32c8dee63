#pragma once
// The cursor of a graph: a point index on the port's first trace, shown as a vertical line
// with a readout of that point. HarmonicTraceCursor also marks the multiples of the cursor's
// X value (mode 1) or the multiples of half of it (mode 2); TraceQTraceCursor is the
// measurement pages' cursor.

#include <string>
#include <vector>

class SendraDisplayPort;
class Trace2D;

class TraceCursor {
public:
    virtual ~TraceCursor() = default;

    // X and Y of the point under the cursor (X in the trace's X units); false without a trace.
    bool GetReadout(double& x, double& y) const;
    void IncrementCursor(int step) { m_nPosition += step; }
    void DecrementCursor(int step) { m_nPosition -= step; }
    int GetCursorPosition() const { return m_nPosition; }
    void SetCursorPosition(int position) { m_nPosition = position; }
    // To the next local maximum to the right; stays when there is none.
    void SeekToNextPeak();

    // The X values (in the trace's X units) at which a line is drawn.
    virtual std::vector<double> GetMarkerXValues() const;
    // The readout text: "X xunits  Y yunits".
    virtual std::wstring GetReadoutText() const;
    // A readout number with `digits` significant digits, without an exponent or trailing zeros.
    static std::wstring FormatReadoutValue(double value, int digits);

    void Attach(SendraDisplayPort* port) { m_pPort = port; }

protected:
    const Trace2D* GetTrace() const;

private:
    SendraDisplayPort* m_pPort = nullptr;
    int m_nPosition = 0;
};

class HarmonicTraceCursor : public TraceCursor {
public:
    void SetHarmonicMode(int mode) { m_nMode = mode; }
    int GetHarmonicMode() const { return m_nMode; }
    std::vector<double> GetMarkerXValues() const override;

private:
    int m_nMode = 0;
};

class TraceQTraceCursor : public HarmonicTraceCursor {};
