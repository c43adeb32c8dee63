/*
 * Builds the expected stored integers for each response from the same settings the chain gets. The
 * constructor sizes the block, the lines and the window weights, and SetConversion may replace an
 * input's per-line gain. Each Hit windows and transforms one accepted hit and folds its auto- and
 * cross-spectra into running means, and Result turns those means into scaled magnitude, phase and
 * coherence counts. Conversions must be set before the first Hit, because Lines applies the gain
 * as each hit is transformed and earlier averages keep the old gain. Result only reads the state.
 */
#pragma once
// The FRF chain's arithmetic written plainly, one step after the other as the measurement
// describes it: windows on the blocks, amplitude-corrected transforms, std::complex spectra,
// linear averages, then per line the library's sqrt and atan2 and the stored integers. The
// chain computes the same in fused, vectorised loops; tests compare the two.

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

#include "FRFHitChain.h"
#include "FRFHitDetection.h"
#include "FRFScaledResult.h"
#include "QXDspIntegrator.h"
#include "QXDspRealFft.h"
#include "QXDspWindow.h"
#include "QXLibMath.h"

namespace FRFTest {

class ReferenceChain {
public:
    using Spectrum = std::vector<std::complex<double>>;

    explicit ReferenceChain(const FRFChainSettings& s) : m_settings(s)
    {
        m_nSamples = FRFHit::BlockSamples(s.nLines);
        m_nPoints = static_cast<int>(m_nSamples / 2.56) + 1;
        m_weights = QXDsp::Window::Coefficients(s.nWindow, m_nSamples);
        const double gain = std::accumulate(m_weights.begin(), m_weights.end(), 0.0);
        // Scaling by 2 / sum makes the weights add up to 2, so a one-sided bin carries the
        // amplitude of its sine whatever the window; for example, 1024 weights of 1 each become
        // 2/1024.
        for (double& w : m_weights)
            w *= 2.0 / gain;
        // Gains start at magnitude 1 and phase 0, so an input without a successful conversion
        // passes through Lines unchanged.
        for (Spectrum& g : m_gain)
            g.assign(static_cast<std::size_t>(m_nPoints), 1.0);
        m_gyy.assign(static_cast<std::size_t>(s.nResponses), std::vector<double>(m_nPoints, 0.0));
        m_gfy.assign(static_cast<std::size_t>(s.nResponses), Spectrum(m_nPoints, 0.0));
        m_gff.assign(static_cast<std::size_t>(m_nPoints), 0.0);
    }

    // Input 0 the force, 1 + r response r, as the estimator's conversions take them.
    void SetConversion(int input, int fromUnits, int toUnits, double fmax, int detection, int lowCutLines)
    {
        std::vector<double> magnitude(static_cast<std::size_t>(m_nPoints), 1.0), phase(magnitude.size(), 0.0);
        double level = 0.0;
        // When Convert fails, this input keeps the gain it already had.
        if (!QXDsp::Integrator::Convert(fromUnits, toUnits, fmax, detection, magnitude, phase, level, 1.0, lowCutLines))
            return;
        for (int k = 0; k < m_nPoints; ++k)
            m_gain[input][k] = std::polar(magnitude[k], phase[k] * std::numbers::pi / 180.0);
    }

    // An accepted hit; coefficient: the exponential window's (0: no hit windows).
    void Hit(std::vector<double> force, std::vector<std::vector<double>> responses, double coefficient)
    {
        // Only hammer hits are windowed, and only when the mode asks for it or a positive
        // coefficient was passed; continuous blocks go straight to the transform with just the
        // weights.
        if (m_settings.bHammerHits && (m_settings.nWindowMode == 1 || coefficient > 0.0)) {
            FRFHit::ApplyForceWindow(force.data(), m_nSamples, FRFHit::PreTrigger(m_nSamples));
            FRFHit::ApplyExpWindow(force.data(), m_nSamples, coefficient);
            for (std::vector<double>& y : responses)
                FRFHit::ApplyExpWindow(y.data(), m_nSamples, coefficient);
        }
        // The sign reaches only the force spectrum: Gff uses its norm and is unchanged, while Gfy
        // and therefore the phase turn by 180 degrees.
        const double sign = m_settings.bInvertForcePhase ? -1.0 : 1.0;
        const Spectrum f = Lines(force, 0, sign);
        const double k = m_nAverages;
        // Linear average. On the third hit k = 2, so the old mean keeps 2/3 and the new hit adds
        // 1/3, which gives every hit the same weight.
        const double keep = k / (k + 1.0), take = 1.0 / (k + 1.0);
        for (int i = 0; i < m_nPoints; ++i)
            m_gff[i] = m_gff[i] * keep + std::norm(f[i]) * take;
        for (int r = 0; r < m_settings.nResponses; ++r) {
            const Spectrum y = Lines(responses[r], 1 + r, 1.0);
            for (int i = 0; i < m_nPoints; ++i) {
                m_gyy[r][i] = m_gyy[r][i] * keep + std::norm(y[i]) * take;
                m_gfy[r][i] = m_gfy[r][i] * keep + std::conj(f[i]) * y[i] * take;
            }
        }
        // Counted after the fold, so the first hit has keep = 0 and take = 1 and replaces the
        // initial zeros.
        ++m_nAverages;
    }

    struct Stored {
        std::vector<long> magnitude, phase, coherence, goodMagnitude;
        double magnitudeScale = 0.0;
    };
    Stored Result(int r) const
    {
        const std::size_t n = static_cast<std::size_t>(m_nPoints);
        std::vector<double> mag(n), phase(n), coh(n);
        for (int i = 0; i < m_nPoints; ++i) {
            // A line where either auto-spectrum is zero is skipped and stays 0 in magnitude, phase
            // and coherence.
            if (m_gff[i] == 0.0 || m_gyy[r][i] == 0.0)
                continue;
            const double cross = std::abs(m_gfy[r][i]);
            double m = cross / m_gyy[r][i];
            double p = std::atan2(m_gfy[r][i].imag(), m_gfy[r][i].real()) * 180.0 / std::numbers::pi;
            // Inverted: the magnitude becomes Gyy / |Gfy|, forced to 0 when |Gfy| is below that
            // fixed fraction of Gyy, and the atan2 phase keeps its sign; otherwise the phase is
            // negated.
            if (m_settings.bPhaseInverted)
                m = cross >= 1.1920928955078125e-7 * m_gyy[r][i] ? m_gyy[r][i] / cross : 0.0;
            else
                p = -p;
            mag[i] = std::isfinite(m) ? m : 0.0;
            phase[i] = p;
            // |Gfy| / sqrt(Gff·Gyy); a non-finite result is stored as 0, as with the magnitude.
            const double c = cross / std::sqrt(m_gff[i] * m_gyy[r][i]);
            coh[i] = std::isfinite(c) ? c : 0.0;
        }
        Stored s;
        // The scale makes the largest magnitude map to at most 8388607 counts; it is derived from
        // the GetNext125Value of the peak.
        s.magnitudeScale = QXLib::GetNext125Value(*std::max_element(mag.begin(), mag.end())) / 8388607.0;
        for (int i = 0; i < m_nPoints; ++i) {
            // The casts truncate toward zero. For example, 90 degrees gives 90·8388607/180 =
            // 4194303.5, which is stored as 4194303.
            s.magnitude.push_back(static_cast<long>(mag[i] / s.magnitudeScale));
            s.phase.push_back(static_cast<long>(phase[i] * 8388607.0 / 180.0));
            s.coherence.push_back(static_cast<long>(coh[i] * 8388607.0));
            // The test uses the stored count, and it is strict: with nGoodCoherence 90 a line
            // needs more than 0.9·8388607 counts, otherwise its good magnitude is 0.
            const bool good = s.coherence.back() * (1.0 / 8388607.0) > m_settings.nGoodCoherence / 100.0;
            s.goodMagnitude.push_back(good ? s.magnitude.back() : 0);
        }
        return s;
    }

private:
    Spectrum Lines(const std::vector<double>& x, int input, double sign) const
    {
        std::vector<double> block(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            block[i] = x[i] * m_weights[i];
        Spectrum bins;
        QXDsp::RealFft::Forward(block, bins);
        // The factor 2 in the weights is for bins that have a mirrored negative-frequency twin;
        // the DC bin has none, so it is halved back.
        bins[0] *= 0.5;
        // Only the first m_nPoints bins are kept, so the lines above the analysis range are
        // dropped.
        Spectrum lines(bins.begin(), bins.begin() + m_nPoints);
        for (int i = 0; i < m_nPoints; ++i)
            lines[i] = lines[i] * m_gain[input][i] * sign;
        return lines;
    }

    FRFChainSettings m_settings;
    int m_nSamples = 0;
    int m_nPoints = 0;
    // Number of hits already folded into the averages; it sets the keep and take weights.
    int m_nAverages = 0;
    std::vector<double> m_weights;
    // Index 0 holds the force gain and 1 + r holds the gain of response r, as SetConversion and
    // Lines use them.
    Spectrum m_gain[1 + FRFEstimator::k_nMaxResponses];
    std::vector<double> m_gff;
    std::vector<std::vector<double>> m_gyy;
    std::vector<Spectrum> m_gfy;
};

} // namespace FRFTest
