#pragma once
// Trace2DBuffData: a trace over a buffer of 32-bit integers it does not own: value of point i
// = data[i] x scale, X evenly from x start to x end.

#include "Trace2D.h"

class Trace2DBuffData : public Trace2D {
public:
    static constexpr double k_dFullScaleCounts = 8388607.0;

    Trace2DBuffData(double scale, const wchar_t* yUnits, double xStart, double xEnd, const wchar_t* xUnits,
                    unsigned long count, const long* data, DispCpxFormat format);

    int GetNumPoints() const override { return m_pData ? static_cast<int>(m_nCount) : 0; }
    double GetXValue(int i) const override;
    double GetYValue(int i) const override;
    void GetXMinMax(double& min, double& max) const override;
    const wchar_t* GetXUnits() const override { return m_strXUnits.c_str(); }
    const wchar_t* GetYUnits() const override { return m_strYUnits.c_str(); }
    double GetXStep() const override { return m_dXStep; }
    double GetFullScale() const override { return k_dFullScaleCounts * m_dScale; }
    DispCpxFormat GetFormat() const override { return m_eFormat; }

    // Integer forms, for drawing without conversion.
    long GetYValueInt(int i) const { return InRange(i) ? m_pData[i] : 0; }
    const long* GetDataPointer() const { return m_pData; }
    double GetScale() const { return m_dScale; }
    void SetXMinMax(double min, double max);

protected:
    bool InRange(int i) const { return m_pData && i >= 0 && i < static_cast<int>(m_nCount); }

private:
    double m_dScale;
    std::wstring m_strYUnits;
    double m_dXStart;
    double m_dXEnd;
    double m_dXStep;
    std::wstring m_strXUnits;
    unsigned long m_nCount;
    const long* m_pData;
    DispCpxFormat m_eFormat;
};
