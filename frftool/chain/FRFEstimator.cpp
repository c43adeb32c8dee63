#include "FRFEstimator.h"

#include <cmath>
#include <numbers>

#include "FRFFastMath.h"
#include "QXDspFwdFFT.h"
#include "QXDspIntegrator.h"

namespace {
// Finite without a library call, so the loops around it vectorise: x - x is 0 only then.
inline bool IsFinite(double x) { return x - x == 0.0; }
} // namespace

bool FRFEstimator::Setup(int lines, int numResponses, int window)
{
    m_nPoints = 0;
    m_nAverages = 0;
    if (numResponses < 1 || numResponses > k_nMaxResponses)
        return false;
    if (!m_transform.Setup(static_cast<int>(lines * 2.56), window))
        return false;
    m_nPoints = m_transform.GetNumLines() + 1;
    m_nResponses = numResponses;
    const auto n = static_cast<std::size_t>(m_nPoints);
    for (int k = 0; k <= k_nMaxResponses; ++k) {
        m_aGain[k].assign(n, 1.0);
        m_abUnitGain[k] = true;
        m_aHit[k].assign(n, 0.0);
    }
    m_adGff.assign(n, 0.0);
    for (int r = 0; r < k_nMaxResponses; ++r) {
        m_aGyy[r].assign(n, 0.0);
        m_aGfy[r].assign(n, 0.0);
    }
    return true;
}

bool FRFEstimator::MakeGain(std::vector<std::complex<double>>& gain, int fromUnits, int toUnits, double fmax,
                            int detection, int lowCutLines) const
{
    // The conversion is linear, so converting a unit spectrum once gives each line's factor.
    std::vector<double> magnitude(static_cast<std::size_t>(m_nPoints), 1.0);
    std::vector<double> phase(static_cast<std::size_t>(m_nPoints), 0.0);
    double level = 0.0;
    if (!QXDsp::Integrator::Convert(fromUnits, toUnits, fmax, detection, magnitude, phase, level, 1.0, lowCutLines)) {
        gain.assign(static_cast<std::size_t>(m_nPoints), 1.0);
        return true;
    }
    bool unit = true;
    for (int k = 0; k < m_nPoints; ++k) {
        gain[k] = std::polar(magnitude[k], phase[k] * std::numbers::pi / 180.0);
        unit = unit && gain[k] == std::complex<double>(1.0, 0.0);
    }
    return unit;
}

void FRFEstimator::SetForceConversion(int fromUnits, int toUnits, double fmax, int detection, int lowCutLines)
{
    if (m_nPoints > 0)
        m_abUnitGain[0] = MakeGain(m_aGain[0], fromUnits, toUnits, fmax, detection, lowCutLines);
}

void FRFEstimator::SetResponseConversion(int r, int fromUnits, int toUnits, double fmax, int detection, int lowCutLines)
{
    if (m_nPoints > 0 && r >= 0 && r < m_nResponses)
        m_abUnitGain[1 + r] = MakeGain(m_aGain[1 + r], fromUnits, toUnits, fmax, detection, lowCutLines);
}

bool FRFEstimator::TransformHit(const double* force, const double* const* responses, bool invertForce)
{
    if (m_nPoints < 1)
        return false;
    for (int k = 0; k <= m_nResponses; ++k) {
        const double* x = k == 0 ? force : responses[k - 1];
        const std::complex<double>* lines = x ? m_transform.Transform(x) : nullptr;
        if (!lines)
            return false;
        const double sign = (k == 0 && invertForce) ? -1.0 : 1.0;
        std::complex<double>* hit = m_aHit[k].data();
        const std::complex<double>* gain = m_aGain[k].data();
        double check = 0.0; // NaN or infinity anywhere makes it non-finite
        if (m_abUnitGain[k]) {
            for (int i = 0; i < m_nPoints; ++i) {
                hit[i] = lines[i] * sign;
                check += hit[i].real() * 0.0 + hit[i].imag() * 0.0;
            }
        } else {
            for (int i = 0; i < m_nPoints; ++i) {
                hit[i] = lines[i] * gain[i] * sign;
                check += hit[i].real() * 0.0 + hit[i].imag() * 0.0;
            }
        }
        if (!std::isfinite(check))
            return false;
    }
    return true;
}

void FRFEstimator::AccumulateHit()
{
    // a = (a k + s) / (k + 1); the first hit replaces what the averages held.
    const double k = m_nAverages;
    const double keep = k / (k + 1.0);
    const double take = 1.0 / (k + 1.0);
    const std::complex<double>* f = m_aHit[0].data();
    double* gff = m_adGff.data();
    for (int i = 0; i < m_nPoints; ++i)
        gff[i] = gff[i] * keep + std::norm(f[i]) * take;
    for (int r = 0; r < m_nResponses; ++r) {
        const std::complex<double>* y = m_aHit[1 + r].data();
        double* gyy = m_aGyy[r].data();
        std::complex<double>* gfy = m_aGfy[r].data();
        for (int i = 0; i < m_nPoints; ++i) {
            gyy[i] = gyy[i] * keep + std::norm(y[i]) * take;
            gfy[i] = gfy[i] * keep + std::conj(f[i]) * y[i] * take;
        }
    }
    ++m_nAverages;
}

void FRFEstimator::ComputeFRF(int r, bool phaseInverted, double* magnitude, double* phaseDeg, double* coherence) const
{
    constexpr double kTiny = 1.1920928955078125e-7;
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    const double* gff = m_adGff.data();
    const double* gyy = m_aGyy[r].data();
    const std::complex<double>* gfy = m_aGfy[r].data();
    // Magnitude and coherence first, branch-free so the loop vectorises; a line without force
    // or response gives 0, and nothing non-finite passes.
    for (int i = 0; i < m_nPoints; ++i) {
        const double norm = gfy[i].real() * gfy[i].real() + gfy[i].imag() * gfy[i].imag();
        const double cross = std::sqrt(norm);
        const double both = gff[i] * gyy[i];
        const bool valid = gff[i] != 0.0 && gyy[i] != 0.0;
        const double coh = cross / std::sqrt(both);
        double mag;
        if (phaseInverted) // |Gfy| / Gyy below the limit shows as 0
            mag = cross >= kTiny * gyy[i] ? gyy[i] / cross : 0.0;
        else
            mag = cross / gyy[i];
        magnitude[i] = valid && IsFinite(mag) ? mag : 0.0;
        coherence[i] = valid && IsFinite(coh) ? coh : 0.0;
    }
    const double sign = phaseInverted ? kDegrees : -kDegrees;
    for (int i = 0; i < m_nPoints; ++i) {
        const bool valid = gff[i] != 0.0 && gyy[i] != 0.0;
        const double phase = FRFFastMath::Atan2(gfy[i].imag(), gfy[i].real()) * sign;
        phaseDeg[i] = valid && IsFinite(phase) ? phase : 0.0;
    }
}
