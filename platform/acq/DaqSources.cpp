/*
 * Implements the signal sources as functions of absolute time and a counter-keyed hash, so any
 * sample can be recomputed alone, plus the modal structure, the one part here that keeps state.
 * Noise values come from mixing (seed, stream, sample index) into a key and then into a uniform
 * number. DaqStructure discretises each mode once when built; Run must then be fed consecutive
 * force samples, and Reset returns it to rest. ExactFrf repeats the same discretisation, so its
 * answer matches what Run produces.
 */
#include "DaqSources.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double k_dTwoPi = 2.0 * std::numbers::pi;
// Sines summed by AddBandNoise; each gets amplitude dRms * sqrt(2 / 48), so their powers add up to
// dRms squared (dRms 1 gives about 0.204 per sine).
constexpr int k_nBandLines = 48;

std::uint64_t SplitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in (0, 1) from a key.
double Uniform(std::uint64_t key) { return (static_cast<double>(SplitMix(key) >> 11) + 0.5) / 9007199254740992.0; }

// The seed and stream are mixed once, then the index is folded in by a fixed multiplier, so each
// (seed, stream, index) gets its own key with no stored state.
std::uint64_t Key(std::uint32_t seed, int stream, std::int64_t index)
{
    return SplitMix((static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint64_t>(stream)) ^
           static_cast<std::uint64_t>(index) * 0xD1B54A32D192ED03ull;
}

double HalfSine(double t, double widthS)
{
    return t >= 0.0 && t < widthS ? std::sin(std::numbers::pi * t / widthS) : 0.0;
}

} // namespace

namespace DaqSources {

double HammerForce(const DaqSimulation::Hammer& h, double t)
{
    const double since = t - h.dFirstS;
    if (since < 0.0)
        return 0.0;
    // Time within the current hit period: with dFirstS 0.3, dPeriodS 2 and width 1 ms, t = 2.3005
    // gives inHit 0.0005 and the full peak. A double hit is a second half-sine dDoubleDelayMs
    // later, scaled by dDoubleRatio.
    const double inHit = std::fmod(since, h.dPeriodS);
    const double width = h.dWidthMs / 1000.0;
    double f = h.dPeak * HalfSine(inHit, width);
    if (h.bDoubleHit)
        f += h.dPeak * h.dDoubleRatio * HalfSine(inHit - h.dDoubleDelayMs / 1000.0, width);
    return f;
}

void AddWhiteNoise(std::uint32_t seed, int stream, std::int64_t firstSample, int n, double rms, double* out)
{
    if (!(rms > 0.0))
        return;
    for (int i = 0; i < n; ++i) {
        const std::int64_t index = firstSample + i;
        // Box-Muller over two draws keyed by the absolute sample index (2i and 2i + 1), so a
        // sample's noise is the same however the blocks are split.
        const double u1 = Uniform(Key(seed, stream, 2 * index));
        const double u2 = Uniform(Key(seed, stream, 2 * index + 1));
        out[i] += rms * std::sqrt(-2.0 * std::log(u1)) * std::cos(k_dTwoPi * u2);
    }
}

void AddBandNoise(const DaqSimulation::Noise& noise, std::uint32_t seed, int stream, double t0, double fs, int n,
                  double* out)
{
    if (!(noise.dRms > 0.0))
        return;
    const double amplitude = noise.dRms * std::sqrt(2.0 / k_nBandLines);
    for (int k = 0; k < k_nBandLines; ++k) {
        // Frequencies and phases depend only on the seed, stream and line, never on t0, so every
        // block sums the same sines; lines at or above fs / 2 are skipped, which lowers the RMS.
        const double f = noise.dLowHz + (noise.dHighHz - noise.dLowHz) * Uniform(Key(seed, stream + 1000, k));
        const double phase = k_dTwoPi * Uniform(Key(seed, stream + 2000, k));
        if (f >= fs / 2.0)
            continue;
        for (int i = 0; i < n; ++i)
            out[i] += amplitude * std::sin(k_dTwoPi * f * (t0 + i / fs) + phase);
    }
}

double TachoVolts(const DaqSimulation::Tacho& tacho, double rpm, std::uint32_t seed, double t)
{
    if (!(rpm > 0.0) || t < 0.0)
        return tacho.dLowV;
    const double rev = rpm / 60.0;
    const auto k = static_cast<std::int64_t>(std::floor(t * rev));
    // Checks this revolution's pulse and the one before, since a pulse that starts late can still
    // be high after the revolution boundary; at 600 rpm and duty 0.1 a pulse lasts 10 ms.
    for (std::int64_t pulse = k; pulse >= k - 1 && pulse >= 0; --pulse) {
        const double jitter = tacho.dJitter * (2.0 * Uniform(Key(seed, 77, pulse)) - 1.0);
        const double start = (static_cast<double>(pulse) + jitter) / rev;
        if (t >= start && t < start + tacho.dDuty / rev)
            return tacho.dHighV;
    }
    return tacho.dLowV;
}

} // namespace DaqSources

DaqStructure::Discrete DaqStructure::Discretise(const DaqSimulation::Mode& m, double fs)
{
    // x'' + 2 zeta w x' + w^2 x = g F, with F held over each sample interval T.
    const double w = k_dTwoPi * m.dFreqHz;
    const double sigma = m.dDamping * w;
    const double wd = w * std::sqrt(1.0 - m.dDamping * m.dDamping);
    const double T = 1.0 / fs;
    // Exact zero-order-hold step of the underdamped mode; dDamping must stay below 1 so wd is real
    // and nonzero.
    const double e = std::exp(-sigma * T), c = std::cos(wd * T), s = std::sin(wd * T);
    Discrete d{};
    d.phi[0][0] = e * (c + sigma / wd * s);
    d.phi[0][1] = e * s / wd;
    d.phi[1][0] = -e * w * w / wd * s;
    d.phi[1][1] = e * (c - sigma / wd * s);
    d.g = m.dResidue;
    d.twoZetaW = 2.0 * m.dDamping * w;
    d.w2 = w * w;
    // Gamma = A^-1 (Phi - I) B, B = (0, g), A^-1 = [[-2 zeta / w, -1 / w^2], [1, 0]].
    d.gamma[0] = d.g * (-2.0 * m.dDamping / w * d.phi[0][1] - (d.phi[1][1] - 1.0) / (w * w));
    d.gamma[1] = d.g * d.phi[0][1];
    return d;
}

DaqStructure::DaqStructure(const std::vector<DaqSimulation::Mode>& modes, double fs)
{
    for (const auto& m : modes)
        m_modes.push_back(Discretise(m, fs));
    m_state.assign(m_modes.size(), {0.0, 0.0});
}

void DaqStructure::Reset() { m_state.assign(m_modes.size(), {0.0, 0.0}); }

void DaqStructure::Run(const double* force, int n, double* accel, double* vel, double* disp)
{
    for (int i = 0; i < n; ++i) {
        double a = 0.0, v = 0.0, x = 0.0;
        for (std::size_t k = 0; k < m_modes.size(); ++k) {
            const Discrete& d = m_modes[k];
            auto& s = m_state[k];
            x += s[0];
            v += s[1];
            // Outputs are taken from the state before the step and the current force, and only
            // then is the state advanced, so sample i is the response at i / fs; the state carries
            // over between calls.
            a += d.g * force[i] - d.twoZetaW * s[1] - d.w2 * s[0];
            const double x1 = d.phi[0][0] * s[0] + d.phi[0][1] * s[1] + d.gamma[0] * force[i];
            const double v1 = d.phi[1][0] * s[0] + d.phi[1][1] * s[1] + d.gamma[1] * force[i];
            s = {x1, v1};
        }
        if (accel)
            accel[i] = a;
        if (vel)
            vel[i] = v;
        if (disp)
            disp[i] = x;
    }
}

std::complex<double> DaqStructure::ExactFrf(const std::vector<DaqSimulation::Mode>& modes, double fs, double f,
                                            Output output)
{
    const std::complex<double> z = std::polar(1.0, k_dTwoPi * f / fs);
    std::complex<double> sum = 0.0;
    for (const auto& m : modes) {
        const Discrete d = Discretise(m, fs);
        // State per force unit: (zI - Phi)^-1 Gamma.
        const std::complex<double> det = (z - d.phi[0][0]) * (z - d.phi[1][1]) - d.phi[0][1] * d.phi[1][0];
        const std::complex<double> x = ((z - d.phi[1][1]) * d.gamma[0] + d.phi[0][1] * d.gamma[1]) / det;
        const std::complex<double> v = (d.phi[1][0] * d.gamma[0] + (z - d.phi[0][0]) * d.gamma[1]) / det;
        // z runs on the unit circle at f / fs; acceleration uses the same equation of motion as
        // Run with a unit force.
        sum += output == eDisplacement ? x : output == eVelocity ? v : d.g - d.twoZetaW * v - d.w2 * x;
    }
    return sum;
}
