/*
 * Builds one input's samples as the sum of three terms: running-speed harmonics, the decaying
 * ringing of periodic defect impacts, and Gaussian noise. The first two depend only on absolute
 * time t0 + i / fs. The noise depends on the block's start sample, rate, input and seed. Default
 * fills the three inputs of a stock machine.
 */
#include "QXAqeMachine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace QXAqe {

std::vector<double> Machine::Render(int input, double fs, int n, double t0) const
{
    std::vector<double> x(n > 0 ? static_cast<std::size_t>(n) : 0u, 0.0);
    // A bad input, count or rate gives zeros of length n, or an empty vector when n is not
    // positive.
    if (input < 0 || input > 2 || n <= 0 || !(fs > 0.0))
        return x;
    const Input& in = astInputs[input];
    const double fRun = dRpm / 60.0;
    const double twoPi = 2.0 * std::numbers::pi;

    for (std::size_t h = 0; h < in.adHarmonics.size(); ++h) {
        const double f = fRun * static_cast<double>(h + 1);
        const double phase = 0.7 * static_cast<double>(h + 1) + input; // fixed, distinct per order
        // Example: 1500 rpm is 25 Hz, so order 3 is 75 Hz. Zero levels and orders at or above half
        // the rate are skipped.
        if (in.adHarmonics[h] == 0.0 || f >= fs / 2.0)
            continue;
        for (int i = 0; i < n; ++i)
            x[i] += in.adHarmonics[h] * std::sin(twoPi * f * (t0 + i / fs) + phase);
    }

    const double fDefect = fRun * dDefectOrder;
    if (in.dImpactPeak != 0.0 && fDefect > 0.0 && dResonanceHz > 0.0 && dResonanceHz < fs / 2.0 && dDamping > 0.0 &&
        dDamping < 1.0) {
        const double wn = twoPi * dResonanceHz;
        const double decay = dDamping * wn;
        const double wd = wn * std::sqrt(1.0 - dDamping * dDamping);
        // Defaults: decay 0.05 * 2pi * 3000 is about 942 per second, giving a ring time of about
        // 12.7 ms. At 89.25 impacts per second, lookBack is ceil(1.13) + 1 = 3 impacts.
        const double ringTime = 12.0 / decay; // exp(-12): below every level that matters
        // The scenario bounds this; the cap keeps a machine built in code from stalling a block.
        const int lookBack = static_cast<int>(std::min(std::ceil(ringTime * fDefect), 4096.0)) + 1;
        for (int i = 0; i < n; ++i) {
            const double t = t0 + i / fs;
            const long long kLast = static_cast<long long>(std::floor(t * fDefect));
            double v = 0.0;
            // Sums the last lookBack impacts at or before t. k >= 0 keeps impacts before time 0
            // out.
            for (long long k = kLast; k > kLast - lookBack && k >= 0; --k) {
                const double tau = t - static_cast<double>(k) / fDefect;
                v += std::exp(-decay * tau) * std::sin(wd * tau);
            }
            x[i] += in.dImpactPeak * v;
        }
    }

    if (in.dNoiseRms > 0.0) {
        // Seeded by the block start so the same instant gives the same noise.
        const auto startSample = static_cast<std::uint64_t>(std::llround(t0 * fs));
        // The 64-bit start sample is split into two words. fs is truncated to an integer.
        std::seed_seq seq{nSeed, static_cast<std::uint32_t>(input), static_cast<std::uint32_t>(startSample),
                          static_cast<std::uint32_t>(startSample >> 32), static_cast<std::uint32_t>(fs)};
        std::mt19937 gen(seq);
        std::normal_distribution<double> noise(0.0, in.dNoiseRms);
        for (int i = 0; i < n; ++i)
            x[i] += noise(gen);
    }
    return x;
}

Machine Machine::Default()
{
    Machine m;
    const double g = 9.80665;
    // Each input lists peaks for orders 1 to 3, then the impact peak, then the noise RMS, all as
    // multiples of g.
    m.astInputs[0] = {{0.20 * g, 0.08 * g, 0.03 * g}, 2.0 * g, 0.005 * g};
    m.astInputs[1] = {{0.15 * g, 0.10 * g, 0.02 * g}, 1.5 * g, 0.005 * g};
    m.astInputs[2] = {{0.05 * g, 0.02 * g, 0.01 * g}, 0.8 * g, 0.005 * g};
    return m;
}

} // namespace QXAqe
