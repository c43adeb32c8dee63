#pragma once
// The simulated instrument's signal sources as functions of time, so that any block at any
// sample rate renders the same physical signal and consecutive blocks join without a seam.
// Noise is counter-based (seed, stream, sample index), so it repeats exactly too.

#include "DaqSimulation.h"

#include <complex>
#include <cstdint>
#include <vector>

namespace DaqSources {

// Hammer force at t seconds after the start: half-sine hits, optionally doubled.
double HammerForce(const DaqSimulation::Hammer& h, double t);
// Adds white Gaussian noise of that RMS to samples firstSample .. firstSample + n - 1.
void AddWhiteNoise(std::uint32_t seed, int stream, std::int64_t firstSample, int n, double rms, double* out);
// Adds noise of that RMS spread over the band: a fixed set of random-phase sines.
void AddBandNoise(const DaqSimulation::Noise& noise, std::uint32_t seed, int stream, double t0, double fs, int n,
                  double* out);
// Tachometer voltage at t: one pulse per revolution, its time scattered by the jitter.
double TachoVolts(const DaqSimulation::Tacho& tacho, double rpm, std::uint32_t seed, double t);

} // namespace DaqSources

// The structure: a sum of single-degree-of-freedom modes driven by the hammer force, each
// discretised exactly for a force held over each sample interval, so the response the
// inputs read has a closed-form frequency response (ExactFrf).
class DaqStructure {
public:
    enum Output { eAcceleration = 0, eVelocity = 1, eDisplacement = 2 };

    DaqStructure(const std::vector<DaqSimulation::Mode>& modes, double fs);
    // Back to rest.
    void Reset();
    // Drives the structure with n force samples; writes the response (any output may be null).
    void Run(const double* force, int n, double* accel, double* vel, double* disp);

    // Response per force unit (m/s2, m/s or m) of the sampled structure at f Hz, as an FFT of
    // the force and response samples at rate fs sees it.
    static std::complex<double> ExactFrf(const std::vector<DaqSimulation::Mode>& modes, double fs, double f,
                                         Output output = eAcceleration);

private:
    struct Discrete {
        double phi[2][2];
        double gamma[2];
        double g, twoZetaW, w2;
    };
    static Discrete Discretise(const DaqSimulation::Mode& m, double fs);

    std::vector<Discrete> m_modes;
    std::vector<std::array<double, 2>> m_state; // displacement, velocity per mode
};
