#pragma once
// One hammer hit from its target blocks to the stored FRF: over-range and double-hit checks,
// the exponential-window coefficient of the first hit, the force window and then the
// exponential window on the force and every response, the spectra and their averages, FRF
// magnitude, phase and coherence, and their stored integer form with the good-coherence
// magnitude. The measurement page runs its hits through it; the
// tests and the bench run it on synthetic and recorded hits. Buffers are made by Setup.

#include <vector>

#include "FRFEstimator.h"

struct FRFChainSettings {
    int nLines = 400;
    int nResponses = 1;
    int nWindow = 3;             // transform window: 3 rectangle (hits), 0 Hanning (continuous)
    int nWindowMode = 1;         // 1 force-exponential, 0 uniform, 2 automatic
    double dTriggerLevel = 0.0;  // force units; also the base of the double-hit threshold
    double dForceLimit = 1e300;  // over-range limits, engineering units
    double adResponseLimits[FRFEstimator::k_nMaxResponses] = {1e300, 1e300, 1e300};
    bool bInvertForcePhase = false;
    bool bPhaseInverted = true; // motion over force (H = Gyy / |Gfy|)
    int nGoodCoherence = 80;
    bool bHammerHits = true;    // false: continuous blocks, no hit checks and no hit windows
};

class FRFHitChain {
public:
    enum HitStatus {
        eAccepted,
        eForceOverRange,
        eResponseOverRange, // GetLastOverRangeResponse says which
        eDoubleHit,
        eTransformFailed,
    };

    bool Setup(const FRFChainSettings& settings);
    FRFEstimator& GetEstimator() { return m_estimator; }
    const FRFChainSettings& GetSettings() const { return m_settings; }
    int GetBlockSamples() const { return m_nSamples; }
    int GetPreTrigger() const;
    int GetNumPoints() const { return m_estimator.GetNumPoints(); }

    // Checks and windows a hit's target blocks in place and transforms them. A hit that fails
    // a check changes nothing of the averages.
    HitStatus PrepareHit(double* force, double* const* responses);
    int GetLastOverRangeResponse() const { return m_nOverRange; }
    // Averages the prepared hit in and refreshes the FRF and its stored form of every response.
    void AcceptHit();
    // PrepareHit, then AcceptHit when it passed.
    HitStatus ProcessHit(double* force, double* const* responses);

    // Starts a new average (the window coefficient is found again on the next hit).
    void Restart();
    int GetAverages() const { return m_estimator.GetAverages(); }
    double GetExpCoefficient() const { return m_dCoefficient; }
    void SetExpCoefficient(double coefficient) { m_dCoefficient = coefficient; }

    // The latest FRF of response r: doubles, stored integers with their scales, and the
    // good-coherence magnitude.
    struct Result {
        std::vector<double> magnitude, phase, coherence;
        std::vector<long> storedMagnitude, storedPhase, storedCoherence, goodCoherenceMagnitude;
        double magnitudeScale = 1.0;
    };
    const Result& GetResult(int r) const { return m_aResult[r]; }

private:
    const double* ExpWindow();

    FRFChainSettings m_settings;
    FRFEstimator m_estimator;
    int m_nSamples = 0;
    int m_nOverRange = -1;
    double m_dCoefficient = 0.0;
    QXDsp::AlignedArray<double> m_adExpWindow; // exp(-c i / (n - 1)) for the coefficient below
    double m_dWindowCoefficient = 0.0;
    Result m_aResult[FRFEstimator::k_nMaxResponses];
};
