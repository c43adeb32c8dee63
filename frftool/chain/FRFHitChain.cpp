/*
 * Takes one hit's target blocks through the rejection checks, windowing and transform in
 * PrepareHit, then through averaging and the stored form in AcceptHit, which is to follow only an
 * eAccepted PrepareHit. A rejected hit returns before the estimator averages anything. The
 * exponential coefficient is found on the first hit of an average and kept until Restart. The
 * window built from it is cached and rebuilt only when the coefficient changes. Without hammer
 * hits, only the over-range checks and a plain transform run.
 */
#include "FRFHitChain.h"

#include <algorithm>

#include "FRFHitDetection.h"
#include "FRFScaledResult.h"
#include "QXLibLog.h"

bool FRFHitChain::Setup(const FRFChainSettings& settings)
{
    m_settings = settings;
    // Cleared before the estimator's Setup, so a failed Setup leaves no block length.
    m_dCoefficient = 0.0;
    m_nSamples = 0;
    if (!m_estimator.Setup(settings.nLines, settings.nResponses, settings.nWindow))
        return false;
    m_nSamples = FRFHit::BlockSamples(settings.nLines);
    m_adExpWindow.Resize(static_cast<std::size_t>(m_nSamples));
    // Ones, with a cached coefficient of 0 matching m_dCoefficient, so ExpWindow gives a flat
    // window until a coefficient is set.
    std::fill_n(m_adExpWindow.data(), m_nSamples, 1.0);
    m_dWindowCoefficient = 0.0;
    const auto n = static_cast<std::size_t>(m_estimator.GetNumPoints());
    for (Result& r : m_aResult) {
        r.magnitude.assign(n, 0.0);
        r.phase.assign(n, 0.0);
        r.coherence.assign(n, 0.0);
        r.storedMagnitude.assign(n, 0);
        r.storedPhase.assign(n, 0);
        r.storedCoherence.assign(n, 0);
        r.goodCoherenceMagnitude.assign(n, 0);
        r.magnitudeScale = 1.0 / FRFScaled::k_dFullScale;
    }
    return true;
}

const double* FRFHitChain::ExpWindow()
{
    // Made once per coefficient, which stays for the whole measurement; all ones without one.
    if (m_dWindowCoefficient != m_dCoefficient) {
        // ApplyExpWindow scales in place, so the buffer is refilled first. A coefficient of 2 over
        // 1024 samples ends at exp(-2), about 0.135; a coefficient of 0 leaves all ones.
        std::fill_n(m_adExpWindow.data(), m_nSamples, 1.0);
        FRFHit::ApplyExpWindow(m_adExpWindow.data(), m_nSamples, m_dCoefficient);
        m_dWindowCoefficient = m_dCoefficient;
    }
    return m_adExpWindow.data();
}

int FRFHitChain::GetPreTrigger() const { return FRFHit::PreTrigger(m_nSamples); }

void FRFHitChain::Restart()
{
    m_estimator.ResetAverages();
    // The next hit has no averages, so in force-exponential mode it finds the coefficient again.
    m_dCoefficient = 0.0;
}

FRFHitChain::HitStatus FRFHitChain::PrepareHit(double* force, double* const* responses)
{
    const int n = m_nSamples;
    const int pre = GetPreTrigger();
    m_nOverRange = -1;
    if (FRFHit::IsOutOfRange(force, n, m_settings.dForceLimit))
        return eForceOverRange;
    for (int r = 0; r < m_settings.nResponses; ++r) {
        if (FRFHit::IsOutOfRange(responses[r], n, m_settings.adResponseLimits[r])) {
            m_nOverRange = r;
            return eResponseOverRange;
        }
    }
    if (!m_settings.bHammerHits)
        return m_estimator.TransformHit(force, responses, m_settings.bInvertForcePhase) ? eAccepted : eTransformFailed;
    // From one sample before the pre-trigger position, the walk crosses any falling run and climbs
    // to the next local maximum, which sets the double-hit threshold.
    int peakIndex = pre - 1;
    double peak = 0.0;
    FRFHit::FindNextPeak(force, n, peakIndex, peak);
    if (FRFHit::IsDoubleHitDetected(force, n, peak, peakIndex, m_settings.dTriggerLevel))
        return eDoubleHit;

    const bool forceExp = m_settings.nWindowMode == 1;
    // Only until a hit is averaged. The largest coefficient over the responses wins; with forceExp
    // it is at least 1.0, so these hits are always windowed.
    if (forceExp && m_estimator.GetAverages() == 0) {
        m_dCoefficient = 0.0;
        for (int r = 0; r < m_settings.nResponses; ++r) {
            int decay = 0;
            const double c = FRFHit::CalcExpWindowCoeff(responses[r], n, pre, true, decay);
            if (c > m_dCoefficient) {
                QXLOG(0, "New highest win coeff %g", c);
                m_dCoefficient = c;
            }
        }
    }
    bool transformed;
    if (forceExp || m_dCoefficient > 0.0) {
        // The force window, then the same exponential on the force as on the responses, so
        // their ratio is the structure's FRF with the window's added damping instead of that
        // FRF scaled by the window's value at the hit. Both go on in the copy to the transform.
        transformed = m_estimator.TransformHit(force, responses, m_settings.bInvertForcePhase, ExpWindow(),
                                               FRFHit::ForceWindowEnd(force, n, pre));
    } else {
        transformed = m_estimator.TransformHit(force, responses, m_settings.bInvertForcePhase);
    }
    if (!transformed) {
        QXLOG(2, "Error calculating FFT");
        return eTransformFailed;
    }
    return eAccepted;
}

void FRFHitChain::AcceptHit()
{
    FRFEstimator::FRFOut out[FRFEstimator::k_nMaxResponses];
    // Only the responses in use get output slots.
    for (int r = 0; r < m_settings.nResponses; ++r)
        out[r] = {m_aResult[r].magnitude.data(), m_aResult[r].phase.data(), m_aResult[r].coherence.data()};
    m_estimator.AccumulateHit(m_settings.bPhaseInverted, out);
    const int n = m_estimator.GetNumPoints();
    for (int r = 0; r < m_settings.nResponses; ++r) {
        Result& res = m_aResult[r];
        FRFScaled::Store(res.magnitude.data(), res.phase.data(), res.coherence.data(), n, m_settings.nGoodCoherence,
                         res.storedMagnitude.data(), res.storedPhase.data(), res.storedCoherence.data(),
                         res.goodCoherenceMagnitude.data(), res.magnitudeScale);
    }
}

FRFHitChain::HitStatus FRFHitChain::ProcessHit(double* force, double* const* responses)
{
    const HitStatus status = PrepareHit(force, responses);
    if (status == eAccepted)
        AcceptHit();
    return status;
}
