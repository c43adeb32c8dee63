#pragma once
// The stored form of an FRF: magnitude, phase and coherence as 32-bit integers with a scale
// each (value = integer x scale), 8388607 counts full scale. The magnitude's full scale is the
// 1-2-5 value at or above its largest value, the phase's 180 degrees, the coherence's 1.

namespace FRFScaled {

constexpr double k_dFullScale = 8388607.0;
constexpr double k_dPhaseScale = 180.0 / k_dFullScale;
constexpr double k_dCoherenceScale = 1.0 / k_dFullScale;

// Whether a stored coherence is above goodCoherence percent (equal counts as poor).
inline bool IsGoodCoherence(long coherence, double coherenceScale, int goodCoherence)
{
    return static_cast<double>(coherence) * coherenceScale > goodCoherence / 100.0;
}

// Stores n values of each kind (int() truncates toward zero) and gives the magnitude scale;
// outGoodMagnitude receives the good-coherence magnitude (as below) in the same pass.
void Store(const double* magnitude, const double* phaseDeg, const double* coherence, int n, int goodCoherence,
           long* outMagnitude, long* outPhase, long* outCoherence, long* outGoodMagnitude, double& magnitudeScale);

// The magnitude where the coherence is above goodCoherence percent, else 0 (equal counts as
// poor): the trace the display draws over the full magnitude.
void GoodCoherenceMagnitude(const long* magnitude, const long* coherence, double coherenceScale, int n,
                            int goodCoherence, long* out);

} // namespace FRFScaled
