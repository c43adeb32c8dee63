/*
 * Turns each hit's force and response blocks into line spectra and folds them into running
 * averages, from which every response's FRF is computed. Setup sizes the transform and all
 * buffers. The conversion setters fill one complex gain per channel: slot 0 for the force, slot 1
 * + r for response r. TransformHit fills the last hit's lines, and AccumulateHit passes those
 * lines, gains and averages to FRFLines::Run once per response.
 */
#include "FRFEstimator.h"

#include <cmath>
#include <numbers>

#include "FRFLinePass.h"
#include "QXDspIntegrator.h"

bool FRFEstimator::Setup(int lines, int numResponses, int window)
{
    // Zeroed before any check, so a failed Setup leaves m_nPoints at 0, and the conversion setters
    // and TransformHit then do nothing.
    m_nPoints = 0;
    m_nAverages = 0;
    if (numResponses < 1 || numResponses > k_nMaxResponses)
        return false;
    // The same block length as FRFHit::BlockSamples: 400 lines give 1024 samples.
    if (!m_transform.Setup(static_cast<int>(lines * 2.56), window))
        return false;
    m_nPoints = m_transform.GetNumLines() + 1;
    m_nResponses = numResponses;
    const auto n = static_cast<std::size_t>(m_nPoints);
    // All four slots are sized and reset to unit gain whatever numResponses is, so a conversion
    // does not survive a new Setup.
    for (int k = 0; k <= k_nMaxResponses; ++k) {
        m_aGain[k].Resize(n);
        m_abUnitGain[k] = true;
        m_aLines[k].Resize(static_cast<std::size_t>(m_transform.GetNumBins()));
    }
    m_adGff.Resize(n);
    for (int r = 0; r < k_nMaxResponses; ++r) {
        m_aGyy[r].Resize(n);
        m_aGfyRe[r].Resize(n);
        m_aGfyIm[r].Resize(n);
    }
    return true;
}

bool FRFEstimator::MakeGain(QXDsp::AlignedArray<std::complex<double>>& gain, int fromUnits, int toUnits, double fmax,
                            int detection, int lowCutLines) const
{
    // The conversion is linear, so converting a unit spectrum once gives each line's factor.
    std::vector<double> magnitude(static_cast<std::size_t>(m_nPoints), 1.0);
    std::vector<double> phase(static_cast<std::size_t>(m_nPoints), 0.0);
    double level = 0.0;
    // A unit pair that does not convert reports a unit gain, so the channel stays unscaled and its
    // gain array is left untouched.
    if (!QXDsp::Integrator::Convert(fromUnits, toUnits, fmax, detection, magnitude, phase, level, 1.0, lowCutLines))
        return true;
    bool unit = true;
    for (int k = 0; k < m_nPoints; ++k) {
        // The phase comes in degrees. The channel counts as unit only when every line is exactly 1
        // + 0i.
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
    m_bInvertForce = invertForce;
    // The first failing block ends the hit, and the slots after it keep the previous hit's lines.
    for (int k = 0; k <= m_nResponses; ++k) {
        const double* x = k == 0 ? force : responses[k - 1];
        if (!m_transform.TransformInto(x, m_aLines[k].data()))
            return false;
    }
    return true;
}

bool FRFEstimator::TransformHit(double* force, double* const* responses, bool invertForce, const double* window,
                                int forceEnd)
{
    if (m_nPoints < 1)
        return false;
    m_bInvertForce = invertForce;
    const int n = m_transform.GetNumSamples();
    for (int k = 0; k <= m_nResponses; ++k) {
        double* x = k == 0 ? force : responses[k - 1];
        // Only the force is cut at forceEnd; the responses are windowed over all n samples.
        if (!m_transform.WindowAndTransformInto(x, window, k == 0 ? forceEnd : n, m_aLines[k].data()))
            return false;
    }
    return true;
}

void FRFEstimator::AccumulateHit(bool phaseInverted, const FRFOut* out)
{
    // a = (a k + s) / (k + 1); the first hit replaces what the averages held.
    const double k = m_nAverages;
    FRFLines::Pass pass;
    pass.nPoints = m_nPoints;
    pass.force = m_aLines[0].data();
    pass.forceGain = m_abUnitGain[0] ? nullptr : m_aGain[0].data();
    pass.forceSign = m_bInvertForce ? -1.0 : 1.0;
    // After 3 hits keep is 0.75 and take is 0.25, so every hit weighs the same. With k = 0, keep
    // is 0 and the old averages drop out.
    pass.keep = k / (k + 1.0);
    pass.take = 1.0 / (k + 1.0);
    pass.gff = m_adGff.data();
    pass.phaseInverted = phaseInverted;
    for (int r = 0; r < m_nResponses; ++r) {
        pass.response = m_aLines[1 + r].data();
        pass.responseGain = m_abUnitGain[1 + r] ? nullptr : m_aGain[1 + r].data();
        // Gff takes in the hit only in the first response's pass; the later passes read the Gff
        // already updated.
        pass.updateGff = r == 0;
        pass.gyy = m_aGyy[r].data();
        pass.gfyRe = m_aGfyRe[r].data();
        pass.gfyIm = m_aGfyIm[r].data();
        pass.magnitude = out[r].magnitude;
        pass.phaseDeg = out[r].phaseDeg;
        pass.coherence = out[r].coherence;
        FRFLines::Run(pass);
    }
    // Counted after all the passes, so every response of this hit uses the same weights.
    ++m_nAverages;
}
