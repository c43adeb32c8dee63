#include "FRFScaledResult.h"

#include <cmath>

#include "QXLibMath.h"

namespace FRFScaled {

namespace {
// Truncates toward zero within the 32-bit range.
long ToCount(double v)
{
    constexpr double kMax = 2147483647.0;
    if (!(std::fabs(v) < kMax))
        return std::isnan(v) ? 0 : (v < 0 ? -2147483647L : 2147483647L);
    return static_cast<long>(v);
}
} // namespace

void Store(const double* magnitude, const double* phaseDeg, const double* coherence, int n, long* outMagnitude,
           long* outPhase, long* outCoherence, double& magnitudeScale)
{
    double max = 0.0;
    for (int i = 0; i < n; ++i) {
        if (magnitude[i] > max)
            max = magnitude[i];
    }
    magnitudeScale = QXLib::GetNext125Value(max) / k_dFullScale;
    for (int i = 0; i < n; ++i) {
        outMagnitude[i] = ToCount(magnitude[i] / magnitudeScale);
        outPhase[i] = ToCount(phaseDeg[i] * k_dFullScale / 180.0);
        outCoherence[i] = ToCount(coherence[i] * k_dFullScale);
    }
}

void GoodCoherenceMagnitude(const long* magnitude, const long* coherence, double coherenceScale, int n,
                            int goodCoherence, long* out)
{
    const double limit = goodCoherence / 100.0;
    for (int i = 0; i < n; ++i)
        out[i] = coherence[i] * coherenceScale > limit ? magnitude[i] : 0;
}

} // namespace FRFScaled
