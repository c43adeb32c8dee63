/*
 * Turns one acquired spectrum of unsigned counts into one level per band of an acceptance-check
 * setup. AddSpectrum scales the counts into m_adSpectrum and records FMax and the detection. It
 * then applies the setup's A, B or C weighting in place, so every later band query sees the
 * weighted spectrum. Calc asks the setup for a band's edges, units and detection, and FindBand
 * maps those edges onto stored bins with fractional edge weights and an integration factor.
 * GetPeak, GetOverall and ExtractBand all read bins through BinValue and BandValue from that one
 * description, and Calc scales the result and can convert it to dB.
 */
#include "KlvBandProc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "QXAqeScaling.h"
#include "QXDspVectorClones.h"
#include "QXKlvSetup.h"
#include "QXLibLog.h"
#include "QXWinTypes.h"

namespace {

// The result of a band level that cannot be computed: Calc without a setup, and GetPeak or
// GetOverall when FindBand fails.
constexpr double k_dNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double k_dPi = std::numbers::pi;

// Constants of the standard weighting curves (ANSI S1.4 / IEC 61672).
constexpr double k_dF1 = 20.598997;
constexpr double k_dF2 = 107.65265;
constexpr double k_dF3 = 737.86223;
constexpr double k_dF4 = 12194.22;
constexpr double k_dF5 = 158.48932;
constexpr double k_dK1 = 2.242881e16;
constexpr double k_dK2 = 1.025119;
constexpr double k_dK3 = 1.562339;

// Squared C-weighting response as a power ratio: K1·f⁴ over two poles at F1 and two at F4. PowerB
// and PowerA multiply it by their own extra factors, so C is the base of all three curves. At f =
// 0 the result is 0, so any weighting clears bin 0.
double PowerC(double f)
{
    const double f2 = f * f;
    const double a = f2 + k_dF1 * k_dF1;
    const double b = f2 + k_dF4 * k_dF4;
    return k_dK1 * f2 * f2 / (a * a * b * b);
}

// B adds one more pole at F5, with an f² numerator, scaled by K2.
double PowerB(double f)
{
    const double f2 = f * f;
    return k_dK2 * f2 / (f2 + k_dF5 * k_dF5) * PowerC(f);
}

// A adds poles at F2 and F3, with an f⁴ numerator, scaled by K3.
double PowerA(double f)
{
    const double f2 = f * f;
    return k_dK3 * f2 * f2 / ((f2 + k_dF2 * k_dF2) * (f2 + k_dF3 * k_dF3)) * PowerC(f);
}

// Counts times their scale; built for wider vector units too, whose conversion of 64-bit
// counts is one instruction.
QX_VECTOR_CLONES void ScaleCounts(const unsigned long* __restrict counts, int n, double scale, double* __restrict out)
{
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<double>(counts[i]) * scale;
}

} // namespace

// Only the setup pointer is stored. The spectrum stays empty and FMax stays 0 until AddSpectrum,
// so every band query before it yields NaN or false.
KlvBandProc::KlvBandProc(const QXKlv::Setup* pSetup) : m_pSetup(pSetup)
{
}

// Delegates so the setup pointer is set, then copies all four fields through operator=.
KlvBandProc::KlvBandProc(const KlvBandProc& other) : KlvBandProc(other.m_pSetup)
{
    *this = other;
}

KlvBandProc::~KlvBandProc() = default;

// The setup pointer is copied as a pointer, so both objects read the same setup, which neither
// owns.
KlvBandProc& KlvBandProc::operator=(const KlvBandProc& other)
{
    if (this != &other) {
        m_adSpectrum = other.m_adSpectrum;
        m_dFMax = other.m_dFMax;
        m_pSetup = other.m_pSetup;
        m_eDetection = other.m_eDetection;
    }
    return *this;
}

// Replaces any previous spectrum entirely. Because the counts are rescaled before the weighting is
// applied, a second call weights the new counts once, not the old result twice.
void KlvBandProc::AddSpectrum(const QXLib::Array<unsigned long>& raw, double scale, double fMax,
                              QXAqe::Detection detection)
{
    m_dFMax = fMax;
    m_eDetection = detection;
    const int n = raw.GetNumElements();
    // The job alternates spectra of two lengths: a vector keeps its storage between them.
    m_adSpectrum.resize(static_cast<std::size_t>(std::max(n, 0)));
    // A zero or negative count leaves an empty spectrum, and ScaleCounts is not called with no
    // bins.
    if (n > 0)
        ScaleCounts(raw.GetBufferPtrRO(), n, scale, m_adSpectrum.data());
    QXLOG(0, "KlvBandProc::AddSpectrum Len=%d, Scl=%g, FMax=%g, Det=%d", n, scale, fMax, static_cast<int>(detection));
    // Weighting reads m_dFMax for the frequency of each bin, so it must run after FMax is stored
    // above.
    ApplyWeighting();
}

// The amplitude factors are the square roots of the power forms, because the stored bins are
// weighted as amplitudes.
double KlvBandProc::WeightingA(double f) { return std::sqrt(PowerA(f)); }
double KlvBandProc::WeightingB(double f) { return std::sqrt(PowerB(f)); }
double KlvBandProc::WeightingC(double f) { return std::sqrt(PowerC(f)); }

// A setup code of 0, or no setup, means no weighting, and codes 1, 2 and 3 choose A, B and C. Any
// other code is logged and leaves the spectrum unweighted.
void KlvBandProc::ApplyWeighting()
{
    const int weighting = m_pSetup ? m_pSetup->GetWeighting() : 0;
    switch (weighting) {
    case 0: break;
    case 1: ApplyWeightingA(); break;
    case 2: ApplyWeightingB(); break;
    case 3: ApplyWeightingC(); break;
    default: QXLOG(2, "Bad weighting: %d", weighting); break;
    }
}

void KlvBandProc::ApplyWeightingA() { Weight(&KlvBandProc::WeightingA); }
void KlvBandProc::ApplyWeightingB() { Weight(&KlvBandProc::WeightingB); }
void KlvBandProc::ApplyWeightingC() { Weight(&KlvBandProc::WeightingC); }

// Bin i sits at i/(n-1) × FMax, so the first bin is 0 Hz and the last is FMax. For example, with n
// = 401 and FMax = 1000 Hz, bin 100 lies at 250 Hz and is multiplied by factor(250).
void KlvBandProc::Weight(double (*factor)(double))
{
    // A spectrum of fewer than two bins has no frequency axis: nothing to weight.
    const int n = GetNumBins();
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(n - 1) * m_dFMax;
        m_adSpectrum[i] *= factor(f);
    }
}

// Maps band edges to the run of stored bins they cover, with fractions for partly covered edge
// bins and the integration factor. Every early false return leaves out untouched.
bool KlvBandProc::FindBand(double fMin, double fMax, int numIntegrations, BandBins& out) const
{
    // The block's names are copied for a trace; a band level is found 1500 times per job, so
    // only when tracing.
    std::optional<QXLib::LogBlock> block;
    if (QXLib::Log::c_bIsEnabled.load())
        block.emplace("KlvBandProc::ExtractBand", __FILE__, __LINE__);
    // Negative edges are orders of the running speed. An edge of -2 at 1800 rpm becomes -(1800/60
    // × -2) = 60 Hz.
    if (fMin < 0.0 || fMax < 0.0) {
        const double rpm = m_pSetup ? m_pSetup->GetRunningSpeed() : 0.0;
        QXLOG(0, "KlvBandProc::ExtractBand Orders-based. fMin=%g, fMax=%g, RunningSpeed=%g", fMin, fMax, rpm);
        // Without a running speed an order band has no place in the spectrum.
        if (!(rpm > 0.0) || !std::isfinite(rpm))
            return false;
        fMin = -(rpm / 60.0 * fMin);
        fMax = -(rpm / 60.0 * fMax);
    }
    // Reversed edges name the same band: swapped, as the setup's band range and the
    // acquisition planned on it read them.
    if (fMin > fMax)
        std::swap(fMin, fMax);
    QXLOG(0, "KlvBandProc::ExtractBand nNumInteg=%d, fMin=%g, fMax=%g", numIntegrations, fMin, fMax);

    const int nBins = GetNumBins();
    // A bin spacing needs at least two bins and a positive FMax. A NaN FMax fails the > test, and
    // a non-finite edge has no bin.
    if (nBins < 2 || !(m_dFMax > 0.0) || !std::isfinite(fMin) || !std::isfinite(fMax))
        return false;
    // Bin spacing: 401 bins up to 1000 Hz give df = 2.5 Hz.
    const double df = m_dFMax / (nBins - 1);
    // Edges beyond the stored bins are clamped to them; a band wholly outside has no bins.
    const double bL = std::max(fMin / df, 0.0);
    const double bU = std::min(fMax / df, static_cast<double>(nBins - 1));
    if (bL > bU)
        return false;
    // With df = 2.5, a band of 11 to 19 Hz gives bL = 4.4 and bU = 7.6. That yields bins 4 to 8
    // (count 5), with bin 4 weighted 1 - 0.4 = 0.6 and bin 8 weighted 1 - (8 - 7.6) = 0.6. An edge
    // that falls exactly on a bin gets weight 1.
    const int iL = static_cast<int>(std::floor(bL));
    const int iU = static_cast<int>(std::ceil(bU));
    out.first = iL;
    out.count = iU - iL + 1;
    out.lowWeight = 1.0 - (bL - iL);
    out.highWeight = 1.0 - (iU - bU);
    out.integrations = numIntegrations;
    // Each integration divides by 2π·f, and with f = j·df that is mult / j, where mult =
    // (n-1)/(2π·FMax) = 1/(2π·df). For df = 2.5, mult ≈ 0.0637.
    out.mult = (nBins - 1) / (k_dPi * 2.0 * m_dFMax);
    QXLOG(0, "nNumBins=%d fWgtL=%g fWgtU=%g", out.count, out.lowWeight, out.highWeight);
    if (numIntegrations > 0)
        QXLOG(0, "fIntegMult=%g", out.mult);
    return out.count > 0;
}

namespace {

// Bin j of the band after the integrations, before the edge weights.
inline double BinValue(const double* spectrum, int j, int integrations, double mult)
{
    // Each pass divides by 2π·f of bin j once. For example, with j = 10 and mult ≈ 0.0637, one
    // pass multiplies the bin by about 0.00637.
    double v = spectrum[j];
    // Bins 0 and 1 hold DC and its leakage: an integral of them means nothing.
    for (int pass = 0; pass < integrations; ++pass)
        v = j < 2 ? 0.0 : v * mult / j;
    return v;
}

} // namespace

// The band's k-th bin with the edge weights, as ExtractBand stores it.
double KlvBandProc::BandValue(const BandBins& band, int k) const
{
    // In a one-bin band, k = 0 is also the last bin, so that bin takes both edge weights.
    double v = BinValue(m_adSpectrum.data(), band.first + k, band.integrations, band.mult);
    if (k == 0)
        v *= band.lowWeight;
    if (k == band.count - 1)
        v *= band.highWeight;
    return v;
}

bool KlvBandProc::ExtractBand(QXLib::Array<double>& out, int numIntegrations, double fMin, double fMax)
{
    BandBins band;
    // out is resized to the band's count, and a failed resize also returns false.
    if (!FindBand(fMin, fMax, numIntegrations, band) || !out.SetNumElements(band.count))
        return false;
    for (int k = 0; k < band.count; ++k)
        out[k] = BandValue(band, k);
    return true;
}

double KlvBandProc::GetPeak(double fMin, double fMax, int numIntegrations)
{
    BandBins band;
    if (!FindBand(fMin, fMax, numIntegrations, band)) {
        QXLOG(2, "Error ExtractBand(arrBand, %d, %g, %g)", numIntegrations, fMin, fMax);
        return k_dNaN;
    }
    // The inner bins straight from the spectrum, without a copy of the band.
    const double* spectrum = m_adSpectrum.data();
    // The edge bins go through BandValue to get their weights, and the inner bins through BinValue
    // alone. A one-bin band is read only once.
    double peak = BandValue(band, 0);
    for (int k = 1; k < band.count - 1; ++k) {
        const double v = BinValue(spectrum, band.first + k, band.integrations, band.mult);
        peak = v > peak ? v : peak;
    }
    if (band.count > 1) {
        const double v = BandValue(band, band.count - 1);
        peak = v > peak ? v : peak;
    }
    QXLOG(0, "KlvBandProc::GetPeak = %g", peak);
    return peak;
}

// The overall is the root of the sum of squares divided by the window's overall scaling, using
// window 0 when there is no setup.
double KlvBandProc::GetOverall(double fMin, double fMax, int numIntegrations)
{
    BandBins band;
    if (!FindBand(fMin, fMax, numIntegrations, band))
        return k_dNaN;
    // Squares summed in bin order, as over the extracted band, without copying it.
    const double* spectrum = m_adSpectrum.data();
    const double first = BandValue(band, 0);
    double sum = first * first;
    for (int k = 1; k < band.count - 1; ++k) {
        const double v = BinValue(spectrum, band.first + k, band.integrations, band.mult);
        sum += v * v;
    }
    if (band.count > 1) {
        const double v = BandValue(band, band.count - 1);
        sum += v * v;
    }
    const double scl = QXAqe::GetFFTOverallScaling(m_pSetup ? m_pSetup->GetWindow() : 0);
    const double overall = std::sqrt(sum) / scl;
    QXLOG(0, "KlvBandProc::GetOverall = %g (scl = %g)", overall, scl);
    return overall;
}

// Level of one band. The edges come from the setup, then the unit scaling and integration count
// from measurement units to band units, and the detection scaling. It takes peak or overall
// according to the band's flag, then dB when the setup uses a dB scale.
double KlvBandProc::Calc(int band)
{
    if (!m_pSetup)
        return k_dNaN;
    const double fMin = m_pSetup->GetBandFMin(band);
    const double fMax = m_pSetup->GetBandFMax(band);
    QXLOG(0, "KlvBandProc::Calc fMin=%g, fMax=%g", fMin, fMax);

    const int measUnits = m_pSetup->GetMeasUnits();
    const QXAqe::MeasUnits levelUnits = GetBandLevelUnits(band);
    const double unitsScl = QXAqe::GetUnitsScaling(measUnits, levelUnits);
    const int numInteg = QXAqe::GetNumIntegrations(measUnits, levelUnits);
    const double detScl = GetDetectionScaling(band);
    QXLOG(0, "                  fUnitsScl=%g, nNumInteg=%d, fDetctScl=%g", unitsScl, numInteg, detScl);

    double level;
    if (m_pSetup->IsBandPeak(band)) {
        level = GetPeak(fMin, fMax, numInteg);
        QXLOG(0, "                  fVibLvl(Peak)=%g", level);
    } else {
        level = GetOverall(fMin, fMax, numInteg);
        QXLOG(0, "                  fVibLvl(Ovl)=%g", level);
    }
    // Worked example: an overall of 0.5 with unit and detection scaling 1 and a dB reference of
    // 0.001 gives 20·log10(500) ≈ 54 dB. A level of 0 gives minus infinity in dB, and NaN stays
    // NaN.
    double value = level * unitsScl * detScl;
    QXLOG(0, "                  Return=%g", value);
    if (m_pSetup->IsDbScale()) {
        value = 20.0 * std::log10(value / GetBandDbReference(band));
        QXLOG(0, "                  dB=%g", value);
    }
    return value;
}

// Returns the first of the setup's three integration rows whose units equal units, or -1 when none
// does. m_pSetup is dereferenced unchecked, so each caller tests it first.
int KlvBandProc::MatchIntegRow(int units) const
{
    for (int row = 0; row < 3; ++row)
        if (m_pSetup->GetIntegUnits(row) == units)
            return row;
    return -1;
}

// Returns the band's own units, or 0 without a setup. On a dB scale, a band of envelope class 0,
// or of a class outside 0 to 4, must match an integration row; otherwise a verify is logged, but
// the units are returned unchanged.
QXAqe::MeasUnits KlvBandProc::GetBandLevelUnits(int band)
{
    const int units = m_pSetup ? m_pSetup->GetBandUnits(band) : 0;
    if (m_pSetup && m_pSetup->IsDbScale()) {
        const int env = m_pSetup->GetBandEnvBand(band);
        bool checkRows = env == 0;
        if (env < 0 || env > 4) {
            QXLOG(2, "Invalid enveloper band: %d", env);
            checkRows = true;
        }
        if (checkRows && MatchIntegRow(units) < 0)
            QXLOG_VERIFY();
    }
    return static_cast<QXAqe::MeasUnits>(units);
}

// The target detection depends on the scale. On a linear scale it is the band's own detection. On
// a dB scale it comes from the matched integration row for class 0, or from the envelope settings
// for classes 1 to 4; otherwise it stays 0. The factor converts the stored spectrum's detection to
// that target.
double KlvBandProc::GetDetectionScaling(int band)
{
    int target = 0;
    if (m_pSetup) {
        if (!m_pSetup->IsDbScale()) {
            target = m_pSetup->GetBandDetection(band);
        } else {
            const int env = m_pSetup->GetBandEnvBand(band);
            if (env == 0) {
                const int row = MatchIntegRow(m_pSetup->GetBandUnits(band));
                if (row >= 0)
                    target = m_pSetup->GetIntegDetection(row);
                else
                    QXLOG_VERIFY();
            } else if (env >= 1 && env <= 4) {
                target = m_pSetup->GetEnvDetection();
            }
        }
    }
    return QXAqe::DetectionScaling(m_eDetection, target);
}

// Returns 1.0 when no dB scale applies or no reference is found, so the dB formula then divides by
// 1.
double KlvBandProc::GetBandDbReference(int band)
{
    if (!m_pSetup || !m_pSetup->IsDbScale())
        return 1.0;
    const int env = m_pSetup->GetBandEnvBand(band);
    if (env == 0) {
        const int row = MatchIntegRow(m_pSetup->GetBandUnits(band));
        if (row >= 0)
            return m_pSetup->GetDbReference(row);
        QXLOG_VERIFY();
        return 1.0;
    }
    if (env >= 1 && env <= 4)
        return m_pSetup->GetEnvDbReference();
    return 1.0;
}

// Takes the whole spectrum from 0 Hz to FMax, whose edges fall on bins 0 and n-1 with weights of
// 1. Each bin is scaled and integrated into units, and the overall is computed from the scaled
// bins. No detection scaling is applied. out and overall are assigned only on success.
bool KlvBandProc::GetSpectrumOverall(QXAqe::MeasUnits units, QXLib::Array<double>& out, double& overall)
{
    if (!m_pSetup)
        return false;
    const int measUnits = m_pSetup->GetMeasUnits();
    const double unitsScl = QXAqe::GetUnitsScaling(measUnits, units);
    const int numInteg = QXAqe::GetNumIntegrations(measUnits, units);
    QXLib::Array<double> band;
    if (!ExtractBand(band, numInteg, 0.0, m_dFMax))
        return false;
    double sum = 0.0;
    for (int k = 0; k < band.GetNumElements(); ++k) {
        band[k] *= unitsScl;
        sum += band[k] * band[k];
    }
    out = band;
    overall = std::sqrt(sum) / QXAqe::GetFFTOverallScaling(m_pSetup->GetWindow());
    return true;
}
