#include "FRFEstimator.h"

#include <cmath>
#include <numbers>

#include "QXDspFwdFFT.h"
#include "QXDspIntegrator.h"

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
        m_aHit[k].assign(n, 0.0);
    }
    m_adGff.assign(n, 0.0);
    for (int r = 0; r < k_nMaxResponses; ++r) {
        m_aGyy[r].assign(n, 0.0);
        m_aGfy[r].assign(n, 0.0);
    }
    return true;
}

void FRFEstimator::MakeGain(std::vector<std::complex<double>>& gain, int fromUnits, int toUnits, double fmax,
                            int detection, int lowCutLines) const
{
    // The conversion is linear, so converting a unit spectrum once gives each line's factor.
    std::vector<double> magnitude(static_cast<std::size_t>(m_nPoints), 1.0);
    std::vector<double> phase(static_cast<std::size_t>(m_nPoints), 0.0);
    double level = 0.0;
    if (!QXDsp::Integrator::Convert(fromUnits, toUnits, fmax, detection, magnitude, phase, level, 1.0, lowCutLines)) {
        gain.assign(static_cast<std::size_t>(m_nPoints), 1.0);
        return;
    }
    for (int k = 0; k < m_nPoints; ++k)
        gain[k] = std::polar(magnitude[k], phase[k] * std::numbers::pi / 180.0);
}

void FRFEstimator::SetForceConversion(int fromUnits, int toUnits, double fmax, int detection, int lowCutLines)
{
    if (m_nPoints > 0)
        MakeGain(m_aGain[0], fromUnits, toUnits, fmax, detection, lowCutLines);
}

void FRFEstimator::SetResponseConversion(int r, int fromUnits, int toUnits, double fmax, int detection, int lowCutLines)
{
    if (m_nPoints > 0 && r >= 0 && r < m_nResponses)
        MakeGain(m_aGain[1 + r], fromUnits, toUnits, fmax, detection, lowCutLines);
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
        for (int i = 0; i < m_nPoints; ++i) {
            hit[i] = lines[i] * gain[i] * sign;
            if (!std::isfinite(hit[i].real()) || !std::isfinite(hit[i].imag()))
                return false;
        }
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
    const std::vector<double>& gyy = m_aGyy[r];
    const std::vector<std::complex<double>>& gfy = m_aGfy[r];
    for (int i = 0; i < m_nPoints; ++i) {
        double mag = 0.0, phase = 0.0, coh = 0.0;
        if (m_adGff[i] != 0.0 && gyy[i] != 0.0) {
            const double cross = std::abs(gfy[i]);
            mag = cross / gyy[i];
            phase = std::atan2(gfy[i].imag(), gfy[i].real()) * (180.0 / std::numbers::pi);
            coh = cross / std::sqrt(m_adGff[i] * gyy[i]);
        }
        if (phaseInverted)
            mag = std::fabs(mag) < kTiny ? 0.0 : 1.0 / mag;
        else
            phase = -phase;
        magnitude[i] = std::isfinite(mag) ? mag : 0.0;
        phaseDeg[i] = std::isfinite(phase) ? phase : 0.0;
        coherence[i] = std::isfinite(coh) ? coh : 0.0;
    }
}
