#pragma once
// Hammer hits on a structure of known modes, with the structure's exact FRF as the oracle.
// Each mode is the exact discretisation of a single-degree-of-freedom impulse response
// (a / wd) e^(-s t) sin(wd t), so the sampled system's frequency response is known in closed
// form and a fully decayed hit's spectra divide to it exactly.

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace FRFTest {

struct Mode {
    double dFrequencyHz;
    double dDamping; // fraction of critical
    double dGain;
};

class Structure {
public:
    Structure(std::vector<Mode> modes, double sampleRate) : m_modes(std::move(modes)), m_dFs(sampleRate) {}

    // Response to force x, from rest.
    std::vector<double> Respond(const std::vector<double>& x) const
    {
        std::vector<double> y(x.size(), 0.0);
        for (const Mode& m : m_modes) {
            const Coeffs c = Make(m);
            double y1 = 0.0, y2 = 0.0, x1 = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double v = c.b1 * x1 - c.a1 * y1 - c.a2 * y2;
                y2 = y1;
                y1 = v;
                x1 = x[i];
                y[i] += v;
            }
        }
        return y;
    }

    // Exact frequency response at f Hz. windowStep below 1: of the impulse response multiplied
    // by windowStep^i, the structure as an exponential window of that step per sample shows it
    // (the window's added damping).
    std::complex<double> FRF(double f, double windowStep = 1.0) const
    {
        const std::complex<double> z1 = windowStep * std::polar(1.0, -2.0 * std::numbers::pi * f / m_dFs);
        std::complex<double> h = 0.0;
        for (const Mode& m : m_modes) {
            const Coeffs c = Make(m);
            h += c.b1 * z1 / (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
        }
        return h;
    }

private:
    struct Coeffs {
        double b1, a1, a2;
    };
    Coeffs Make(const Mode& m) const
    {
        const double dt = 1.0 / m_dFs;
        const double wn = 2.0 * std::numbers::pi * m.dFrequencyHz;
        const double s = m.dDamping * wn;
        const double wd = wn * std::sqrt(1.0 - m.dDamping * m.dDamping);
        const double e = std::exp(-s * dt);
        return {m.dGain * dt / wd * e * std::sin(wd * dt), -2.0 * e * std::cos(wd * dt), e * e};
    }

    std::vector<Mode> m_modes;
    double m_dFs;
};

// A half-sine force pulse of the given width in samples, starting at sample `start`.
inline std::vector<double> HalfSine(int n, int start, int width, double amplitude)
{
    std::vector<double> x(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < width && start + i < n; ++i)
        x[start + i] = amplitude * std::sin(std::numbers::pi * (i + 0.5) / width);
    return x;
}

inline void AddNoise(std::vector<double>& x, double rms, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, rms);
    for (double& v : x)
        v += noise(rng);
}

} // namespace FRFTest
