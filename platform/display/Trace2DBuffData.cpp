/*
 * Reads a trace from a caller-owned buffer of integer counts. Y is each count times the scale, and
 * X is evenly spaced across the given range.
 */
#include "Trace2DBuffData.h"

Trace2DBuffData::Trace2DBuffData(double scale, const wchar_t* yUnits, double xStart, double xEnd,
                                 const wchar_t* xUnits, unsigned long count, const long* data, DispCpxFormat format)
    : m_dScale(scale), m_strYUnits(yUnits ? yUnits : L""), m_dXStart(xStart), m_dXEnd(xEnd), m_dXStep(0.0),
      m_strXUnits(xUnits ? xUnits : L""), m_nCount(count), m_pData(data), m_eFormat(format)
{
    SetXMinMax(xStart, xEnd);
}

void Trace2DBuffData::SetXMinMax(double min, double max)
{
    m_dXStart = min;
    m_dXEnd = max;
    // The step puts the last point exactly on max. Example: 0..1000 with 1001 points gives step 1.
    // With one point or none, the step is 0.
    m_dXStep = m_nCount > 1 ? (max - min) / static_cast<double>(m_nCount - 1) : 0.0;
}

double Trace2DBuffData::GetXValue(int i) const { return m_dXStart + i * m_dXStep; }

double Trace2DBuffData::GetYValue(int i) const { return InRange(i) ? m_pData[i] * m_dScale : 0.0; }

void Trace2DBuffData::GetXMinMax(double& min, double& max) const
{
    min = m_dXStart;
    max = m_dXEnd;
}
