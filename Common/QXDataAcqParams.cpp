/*
 * Gives the acquisition parameters their defaults and maps frequencies between Hz and the display
 * frequency type: CPM values are Hz times 60, and Orders values are orders rather than Hz. The
 * Fmax limits and the Fmax choice list both follow the display type. An unknown type is logged at
 * level 2 and treated like Hz.
 */
#include "QXDataAcqParams.h"

#include "QXLibLog.h"

namespace {

// The Fmax choices in Hz, also used for CPM. All 41 lie within 2 .. 80000, so GetFmaxList returns
// the whole table for Hz and CPM.
const double k_adFrequencies[] = {2,    10,   12.5, 16,   20,    25,    31.5,  40,    50,    63,    80,
                                  100,  125,  160,  200,  250,   315,   400,   500,   630,   800,   1000,
                                  1250, 1600, 2000, 2500, 3150,  4000,  5000,  6300,  8000,  10000, 12500,
                                  16000, 20000, 25000, 31500, 40000, 50000, 63000, 80000};
// The Fmax choices in orders; all nine lie within 1 .. 200, the Orders limits.
const double k_adOrders[] = {1, 4, 8, 10, 16, 20, 50, 100, 200};

} // namespace

QXDataAcqParams::QXDataAcqParams() { SetDefaults(); }

void QXDataAcqParams::SetDefaults()
{
    m_nIntParam = 1000;
    m_eAutorangeMode = DataAcquisition::eAutorangeOneShot;
    m_eTrigSource = QXAfe::Enums::eTrigFreeRun;
    m_dTrigLevel = 0.0;
    m_eTrigEdge = QXAfe::Enums::eEdgePositive;
    m_eXducerUnits = DataAcquisition::eXducerAcc;
    m_dSensitivity = 100.0;
    m_dXducerOffset = 0.0;
    m_eDisplayUnits = DataAcquisition::eDisplayG;
    m_dHighPassFilter = 2.0;
    m_eCoupling = DataAcquisition::eCouplingAC;
    m_eInput = DataAcquisition::eInputX;
    m_eFreqType = DataAcquisition::eFreqHz;
    m_dFmax = 1000.0;
    m_nNumAverages = 5;
    m_eAvgType = DataAcquisition::eAvgExponential;
    m_nOverlap = 50;
    m_eDetection = DataAcquisition::eDetPeak;
    m_nNumLines = 400;
    m_eWindow = DataAcquisition::eWindowHanning;
    m_eRangeMode = eAggressive;
    m_eMeasType = eBaseband;
    m_eMeasDomain = eSpectrum;
    m_dTrigHysteresis = 0.0;
    m_ePullSource = QXAfe::Enums::ePullOff;
    m_eBinZeroing = eBinZeroingOff;
    // Goes through the setter, so the display frequency type starts as Hz; called from the
    // constructor, this resolves to this class's setter.
    SetFrequencyType(eHz);
}

bool QXDataAcqParams::IsKnownFrequencyType() const
{
    const FrequencyType type = GetFrequencyType();
    if (type == eHz || type == eCPM || type == eOrders)
        return true;
    QXLOG(2, "Invalid GetFrequencyType: %d", static_cast<int>(type));
    return false;
}

double QXDataAcqParams::ToDisplayFrequency(double hz) const
{
    // Example: 1000 Hz shows as 60000 CPM, and FromDisplayFrequency divides 60000 by 60 back to
    // 1000.
    return IsKnownFrequencyType() && GetFrequencyType() == eCPM ? hz * 60.0 : hz;
}

double QXDataAcqParams::FromDisplayFrequency(double value) const
{
    return IsKnownFrequencyType() && GetFrequencyType() == eCPM ? value / 60.0 : value;
}

double QXDataAcqParams::GetMaxFmax() const
{
    return IsKnownFrequencyType() && GetFrequencyType() == eOrders ? 200.0 : 80000.0;
}

double QXDataAcqParams::GetMinFmax() const
{
    return IsKnownFrequencyType() && GetFrequencyType() == eOrders ? 1.0 : 2.0;
}

std::unique_ptr<QXLib::Array<double>> QXDataAcqParams::GetFmaxList() const
{
    // The filter below uses the limits of the same type, so CPM keeps each table value in 2 ..
    // 80000 Hz, like Hz.
    const bool orders = IsKnownFrequencyType() && GetFrequencyType() == eOrders;
    const double* first = orders ? std::begin(k_adOrders) : std::begin(k_adFrequencies);
    const double* last = orders ? std::end(k_adOrders) : std::end(k_adFrequencies);
    const double lo = GetMinFmax(), hi = GetMaxFmax();
    auto list = std::make_unique<QXLib::Array<double>>();
    for (const double* v = first; v != last; ++v)
        if (*v >= lo && *v <= hi)
            list->Append(*v);
    return list;
}
