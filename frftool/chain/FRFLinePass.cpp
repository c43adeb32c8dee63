/*
 * Runs one pass of the FRF line loop: each line's force and response are averaged into the Gff,
 * Gyy and Gfy arrays in place, and magnitude, phase and coherence are derived from the updated
 * averages. Run turns the runtime choices into template arguments through ByGains and ByInversion:
 * whether Gff is updated, which gains are set, and whether the phase is inverted. This gives 16
 * instantiations of Lines, none of which branches per line on those choices. The gff, gyy, gfyRe
 * and gfyIm arrays carry state from hit to hit, and every array must hold nPoints lines.
 */
#include "FRFLinePass.h"

#include <cmath>
#include <numbers>

#include "FRFFastMath.h"
#include "QXDspVectorClones.h"

namespace FRFLines {

namespace {

// Finite without a library call: x - x is 0 only then.
inline bool IsFinite(double x) { return x - x == 0.0; }

// A line times its unit-conversion factor g (real, imaginary).
__attribute__((always_inline)) inline void Convert(double& re, double& im, const double* g)
{
    // A complex multiply of (re, im) by (g[0], g[1]). For example, g = (0, 1) turns the line (1,
    // 0) into (0, 1), a 90-degree turn.
    const double r = re * g[0] - im * g[1];
    im = re * g[1] + im * g[0];
    re = r;
}

// The complex products are written out as the compiler's complex multiply computes them, so
// the results are the same bits as with std::complex. The arrays are parameters marked
// __restrict: the compiler trusts it there, and vectorises only what it knows does not overlap.
template <bool UpdateGff, bool ForceGain, bool ResponseGain, bool Inverted>
__attribute__((always_inline)) inline void Lines(int n, const double* __restrict f, const double* __restrict fg,
                                                 const double* __restrict y, const double* __restrict yg,
                                                 double* __restrict gff, double* __restrict gyy,
                                                 double* __restrict gfyRe, double* __restrict gfyIm,
                                                 double* __restrict magnitude, double* __restrict phaseDeg,
                                                 double* __restrict coherence, double keep, double take, double sign)
{
    constexpr double kTiny = 1.1920928955078125e-7;
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    const double degrees = Inverted ? kDegrees : -kDegrees;
    for (int i = 0; i < n; ++i) {
        double fr = f[2 * i], fi = f[2 * i + 1];
        if constexpr (ForceGain)
            Convert(fr, fi, fg + 2 * i);
        // The sign is applied after the gain and drops out of fr*fr + fi*fi. So -1 leaves Gff
        // unchanged, negates Gfy and turns the phase by 180 degrees.
        fr *= sign;
        fi *= sign;
        double yr = y[2 * i], yi = y[2 * i + 1];
        if constexpr (ResponseGain)
            Convert(yr, yi, yg + 2 * i);
        double ff;
        // Without the update, ff is read as stored, so a hit shared by several responses is
        // averaged into Gff only once.
        if constexpr (UpdateGff) {
            // With keep 0 and take 1, the average becomes this hit alone. With keep 0.75 and take
            // 0.25, a mean of three hits gets a fourth at equal weight.
            ff = gff[i] * keep + (fr * fr + fi * fi) * take;
            gff[i] = ff;
        } else {
            ff = gff[i];
        }
        const double yy = gyy[i] * keep + (yr * yr + yi * yi) * take;
        gyy[i] = yy;
        const double cr = fr * yr - (-fi) * yi; // conj(F) x Y
        const double ci = fr * yi + (-fi) * yr;
        const double re = gfyRe[i] * keep + cr * take;
        const double im = gfyIm[i] * keep + ci * take;
        gfyRe[i] = re;
        gfyIm[i] = im;

        const double cross = std::sqrt(re * re + im * im);
        // Bitwise & instead of && keeps the loop body free of branches.
        const bool valid = (ff != 0.0) & (yy != 0.0);
        // This may be inf or NaN when ff or yy is 0. The masks below replace such values with 0
        // instead of branching around them.
        const double coh = cross / std::sqrt(ff * yy);
        // Divided always, chosen after: below 2^-23 Gyy, |Gfy| gives no motion-over-force value.
        const double mag = Inverted ? yy / cross : cross / yy;
        // Example: yy = 1 and cross = 1e-8 is below 2^-23 (about 1.19e-7), so that line's inverted
        // magnitude is written as 0.
        const bool shown = !Inverted || cross >= kTiny * yy;
        // degrees is +180/pi when inverted and -180/pi otherwise, which gives the header's negated
        // phase.
        const double phase = FRFFastMath::Atan2(im, re) * degrees;
        magnitude[i] = (valid & shown & IsFinite(mag)) ? mag : 0.0;
        coherence[i] = (valid & IsFinite(coh)) ? coh : 0.0;
        phaseDeg[i] = (valid & IsFinite(phase)) ? phase : 0.0;
    }
}

// std::complex<double> arrays may be read as interleaved real and imaginary doubles, which the
// standard guarantees. Line i therefore sits at [2i] and [2i + 1].
template <bool UpdateGff, bool ForceGain, bool ResponseGain>
__attribute__((always_inline)) inline void ByInversion(const Pass& p)
{
    const auto* f = reinterpret_cast<const double*>(p.force);
    const auto* fg = reinterpret_cast<const double*>(p.forceGain);
    const auto* y = reinterpret_cast<const double*>(p.response);
    const auto* yg = reinterpret_cast<const double*>(p.responseGain);
    if (p.phaseInverted)
        Lines<UpdateGff, ForceGain, ResponseGain, true>(p.nPoints, f, fg, y, yg, p.gff, p.gyy, p.gfyRe, p.gfyIm,
                                                        p.magnitude, p.phaseDeg, p.coherence, p.keep, p.take,
                                                        p.forceSign);
    else
        Lines<UpdateGff, ForceGain, ResponseGain, false>(p.nPoints, f, fg, y, yg, p.gff, p.gyy, p.gfyRe, p.gfyIm,
                                                         p.magnitude, p.phaseDeg, p.coherence, p.keep, p.take,
                                                         p.forceSign);
}

// A null gain selects an instantiation that never reads that gain array.
template <bool UpdateGff>
__attribute__((always_inline)) inline void ByGains(const Pass& p)
{
    if (p.forceGain && p.responseGain)
        ByInversion<UpdateGff, true, true>(p);
    else if (p.forceGain)
        ByInversion<UpdateGff, true, false>(p);
    else if (p.responseGain)
        ByInversion<UpdateGff, false, true>(p);
    else
        ByInversion<UpdateGff, false, false>(p);
}

} // namespace

// Two Gff choices, four gain combinations and two phase choices give the 16 loop variants.
QX_VECTOR_CLONES void Run(const Pass& pass)
{
    if (pass.updateGff)
        ByGains<true>(pass);
    else
        ByGains<false>(pass);
}

} // namespace FRFLines
