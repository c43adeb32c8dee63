/*
 * Implements the block analysis. Make validates the plan, sizes the frames, asks the renderer for
 * one stretch of signal covering every average, and turns each frame into amplitude lines with the
 * real FFT. Envelope plans first pass each frame through Envelope, which keeps only the band's
 * bins, doubles them into an analytic signal and takes its magnitude. Other plans are integrated
 * by dividing by 2πf once per step. Every line is then scaled to units and multiplied by the
 * fourth-order high-pass gain and the detection factor.
 */
#include "QXAqeBlockAnalyser.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "QXDspRealFft.h"
#include "QXDspUnits.h"
#include "QXDspWindow.h"
#include "QXAqeTypes.h"

namespace QXAqe {

namespace {

using Lines = std::vector<std::complex<double>>;

struct EnvelopeBandInfo {
    int code;
    double lo, hi;
};
constexpr EnvelopeBandInfo k_astEnvBands[] = {
    {4, 5.0, 100.0}, {6, 50.0, 1000.0}, {8, 500.0, 10000.0}, {12, 5000.0, 40000.0}};

// The envelope of the signal's gE band: |analytic signal|, mean removed.
bool Envelope(std::vector<double>& x, double fs, double lo, double hi)
{
    const int n = static_cast<int>(x.size());
    Lines bins;
    if (!QXDsp::RealFft::Forward(x, bins))
        return false;
    Lines analytic(static_cast<std::size_t>(n), {0.0, 0.0});
    // Starts at 1, so DC never enters the envelope. Bin k sits at k fs/n; n 1024 at fs 25600 gives
    // 25 Hz per bin.
    for (int k = 1; k < static_cast<int>(bins.size()); ++k) {
        const double f = k * fs / n;
        if (f >= lo && f <= hi && k < n)
            analytic[k] = 2.0 * bins[k];
    }
    Lines z;
    if (!QXDsp::RealFft::Backward(analytic, z))
        return false;
    double mean = 0.0;
    for (int i = 0; i < n; ++i) {
        x[i] = std::abs(z[i]) / n;
        mean += x[i];
    }
    mean /= n;
    for (double& v : x)
        v -= mean;
    return true;
}

// Fourth-order high-pass magnitude.
double HighPassGain(double f, double corner)
{
    if (corner <= 0.0)
        return 1.0;
    if (f <= 0.0)
        return 0.0;
    // |H| = 1/sqrt(1 + (fc/f)^8). At f = fc the gain is 1/sqrt(2); at 2 fc it is about 0.998.
    const double r = corner / f;
    return 1.0 / std::sqrt(1.0 + std::pow(r, 8));
}

} // namespace

bool BlockAnalyser::IsEnvelopeCode(int code)
{
    double lo, hi;
    return EnvelopeBand(code, lo, hi);
}

bool BlockAnalyser::EnvelopeBand(int code, double& lo, double& hi)
{
    for (const auto& b : k_astEnvBands) {
        if (b.code == code) {
            lo = b.lo;
            hi = b.hi;
            return true;
        }
    }
    return false;
}

double BlockAnalyser::HighPassCorner(int code)
{
    switch (code) {
    case 1: return 0.25;
    case 2: return 0.7;
    case 3: return 1.4;
    case 5: return 7.0;
    case 7: return 50.0;
    default: return 0.0;
    }
}

bool BlockAnalyser::Make(const ChannelPlan& plan, const Renderer& render, double t0,
                         std::vector<double>& lines, double& duration)
{
    const bool envelope = plan.nMeasType == eMeasTypeEnvelope;
    double envLo = 0.0, envHi = 0.0;
    if (plan.nLines < 1 || !(plan.dFMax >= 2.0 && plan.dFMax <= 80000.0) || !QXDsp::Window::IsKnown(plan.nWindow)
        || QXDsp::Units::DetectionFactor(plan.nDetection) == 0.0
        || QXDsp::Units::Family(plan.nMeasUnits) == QXDsp::eFamUnknown
        || (envelope && !EnvelopeBand(plan.nHighPass, envLo, envHi)))
        return false;

    // For example, 400 lines give frames of 1024 samples.
    const int nBase = static_cast<int>(plan.nLines * 2.56);
    // An envelope needs its band well below the Nyquist rate (a quarter to spare): oversample
    // by a power of two.
    int over = 1;
    // Reduces to over x Fmax < band top. For gE3 (top 10000 Hz) at Fmax 1000, over doubles to 16,
    // so fs = 40960 Hz. The loop stops at 1024.
    while (envelope && over * 1.28 * plan.dFMax < envHi * 1.28 && over < 1024)
        over *= 2;
    const int n = nBase * over;
    const double fs = 2.56 * plan.dFMax * over;
    const int averages = std::max(1, plan.nAverages);
    const int overlap = std::clamp(plan.nOverlap, 0, 90);
    // At least 1 sample. With n 1024, 50 % overlap and 4 averages, step is 512 and total is 1024 +
    // 3 x 512 = 2560 samples.
    const int step = std::max(1, n * (100 - overlap) / 100);
    const int total = n + (averages - 1) * step;
    duration = total / fs;

    std::vector<double> signal = render(fs, total, t0);
    // The renderer must return exactly total samples, or the whole block is refused.
    if (static_cast<int>(signal.size()) != total)
        return false;

    std::vector<double> power(static_cast<std::size_t>(plan.nLines + 1), 0.0);
    Lines vectorSum(power.size(), {0.0, 0.0});
    for (int a = 0; a < averages; ++a) {
        std::vector<double> frame(signal.begin() + a * step, signal.begin() + a * step + n);
        if (envelope && !Envelope(frame, fs, envLo, envHi))
            return false;
        Lines fl;
        if (!QXDsp::RealFft::AmplitudeLines(frame, plan.nWindow, plan.nLines, fl))
            return false;
        // Exponential weights each new frame by 1/averages. The default is a linear mean of power.
        // Vector sums the complex lines, and its magnitude is divided by averages later.
        for (int k = 0; k <= plan.nLines; ++k) {
            const double p = std::norm(fl[k]);
            switch (plan.nAvgType) {
            case eAvgVector: vectorSum[k] += fl[k]; break;
            case eAvgPeakHold: power[k] = a == 0 ? p : std::max(power[k], p); break;
            case eAvgMinHold: power[k] = a == 0 ? p : std::min(power[k], p); break;
            case eAvgExponential: power[k] = a == 0 ? p : power[k] + (p - power[k]) / averages; break;
            default: power[k] += p / averages; break;
            }
        }
    }

    // Physical signal (m/s2) to the measurement units; an envelope stays acceleration (in g
    // when the units are not an acceleration).
    const int units = plan.nMeasUnits;
    const QXDsp::UnitFamily family = QXDsp::Units::Family(units);
    int steps = 0;
    double toUnits = 1.0 / QXDsp::Units::SiFactor(units);
    if (envelope && family != QXDsp::eFamAcceleration)
        toUnits = 1.0 / QXDsp::Units::SiFactor(eUnitsG);
    else if (!envelope && QXDsp::Units::IsMotion(units))
        steps = static_cast<int>(family);
    const double corner = envelope ? 0.0 : HighPassCorner(plan.nHighPass);
    const double detect = QXDsp::Units::DetectionFactor(plan.nDetection);
    // For example, Fmax 1000 over 800 lines gives 1.25 Hz per line.
    const double df = plan.dFMax / plan.nLines;

    lines.assign(power.size(), 0.0);
    for (int k = 0; k <= plan.nLines; ++k) {
        const double f = k * df;
        double amp = plan.nAvgType == eAvgVector ? std::abs(vectorSum[k]) / averages : std::sqrt(power[k]);
        if (steps > 0)
            amp = k == 0 ? 0.0 : amp / std::pow(2.0 * std::numbers::pi * f, steps);
        amp *= toUnits * HighPassGain(f, corner) * detect;
        if (plan.nBinZeroing > 0 && k <= plan.nBinZeroing)
            amp = 0.0;
        lines[k] = amp;
    }
    return true;
}

} // namespace QXAqe
