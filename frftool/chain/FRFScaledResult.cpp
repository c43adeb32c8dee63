/*
 * Converts the double FRF curves into stored integer counts. Store first takes the largest
 * magnitude, rounds it up to a 1-2-5 value through QXLib and divides that by full scale to get the
 * magnitude scale. Counts then converts magnitude, phase and coherence and gates the
 * good-coherence magnitude in one loop. GoodCoherenceMagnitude repeats that gating later from
 * stored counts at any coherence scale.
 */
#include "FRFScaledResult.h"

#include "QXDspVectorClones.h"
#include "QXLibMath.h"

namespace FRFScaled {

namespace {

// Truncates toward zero within the 32-bit range (NaN gives 0); selects only, so loops over it
// vectorise.
inline int ToCount(double v)
{
    // Clamping to plus or minus 2^31 - 1 keeps the cast defined. For example, 3.9 gives 3, -3.9
    // gives -3 and 1e12 gives 2147483647. NaN fails c == c and gives 0.
    constexpr double kMax = 2147483647.0;
    const double c = v > kMax ? kMax : (v < -kMax ? -kMax : v);
    return static_cast<int>(c == c ? c : 0.0);
}

// The largest value, at least 0. The magnitudes are finite, so the order of a max reduction
// does not matter.
QX_VECTOR_CLONES double LargestOf(const double* __restrict x, int n)
{
    // Starting at 0 means n = 0, or all values at or below 0, yields 0.
    double max = 0.0;
#pragma omp simd reduction(max : max)
    for (int i = 0; i < n; ++i)
        max = x[i] > max ? x[i] : max;
    return max;
}

QX_VECTOR_CLONES void Counts(const double* __restrict magnitude, const double* __restrict phaseDeg,
                                     const double* __restrict coherence, int n, double magnitudeScale,
                                     int goodCoherence, long* __restrict outMagnitude, long* __restrict outPhase,
                                     long* __restrict outCoherence, long* __restrict outGood)
{
    for (int i = 0; i < n; ++i) {
        // Example: a largest magnitude of 3.7 gives a full scale of 5. A magnitude of 3.7 then
        // becomes 3.7 / 5 x 8388607 = 6207569.18, stored as 6207569.
        const int m = ToCount(magnitude[i] / magnitudeScale);
        // The gate uses the truncated count, so it agrees with GoodCoherenceMagnitude applied to
        // the stored coherence later.
        const int c = ToCount(coherence[i] * k_dFullScale);
        outMagnitude[i] = m;
        // 90 degrees gives 4194303.5, stored as 4194303.
        outPhase[i] = ToCount(phaseDeg[i] * k_dFullScale / 180.0);
        outCoherence[i] = c;
        outGood[i] = IsGoodCoherence(c, k_dCoherenceScale, goodCoherence) ? m : 0;
    }
}

} // namespace

void Store(const double* magnitude, const double* phaseDeg, const double* coherence, int n, int goodCoherence,
           long* outMagnitude, long* outPhase, long* outCoherence, long* outGoodMagnitude, double& magnitudeScale)
{
    // The scale must be known before Counts divides by it.
    magnitudeScale = QXLib::GetNext125Value(LargestOf(magnitude, n)) / k_dFullScale;
    Counts(magnitude, phaseDeg, coherence, n, magnitudeScale, goodCoherence, outMagnitude, outPhase,
                   outCoherence, outGoodMagnitude);
}

void GoodCoherenceMagnitude(const long* magnitude, const long* coherence, double coherenceScale, int n,
                            int goodCoherence, long* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = IsGoodCoherence(coherence[i], coherenceScale, goodCoherence) ? magnitude[i] : 0;
}

} // namespace FRFScaled
