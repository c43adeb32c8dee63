#pragma once
// Axes of a graph port: the X axis with ticks and labels, the Y axis with ticks and labels, or
// a Y axis that also marks one value with a horizontal line.

class TraceAxis {
public:
    virtual ~TraceAxis() = default;
};

class TraceXAxisWithTicks : public TraceAxis {};

class TraceYAxisWithTicks : public TraceAxis {};

class TraceYAxisWithValueMarker : public TraceYAxisWithTicks {
public:
    void SetValue(double value) { m_dValue = value; }
    double GetValue() const { return m_dValue; }

private:
    double m_dValue = 0.0;
};
