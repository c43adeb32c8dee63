#pragma once
// The simulated rotating machine: the vibration a sensor on it picks up, in physical time,
// rendered at any sample rate.
//
// Per input (X, Y, Z = 0, 1, 2): running-speed harmonics; a bearing defect that strikes at a
// fixed number of orders and rings a structural resonance (the train the envelope bands
// detect); white noise. Levels are accelerations in m/s2 peak (noise: RMS). The same instant
// always renders the same value, so blocks are contiguous and runs repeat exactly.

#include <cstdint>
#include <vector>

namespace QXAqe {

struct Machine {
    struct Input {
        std::vector<double> adHarmonics; // element h: peak of order h + 1, m/s2
        double dImpactPeak = 0.0;        // peak of each defect impact's ringing, m/s2
        double dNoiseRms = 0.0;          // white noise over the rendered band, m/s2
    };

    double dRpm = 1500.0;
    double dDefectOrder = 3.57;   // defect impacts per revolution
    double dResonanceHz = 3000.0; // what the impacts ring
    double dDamping = 0.05;       // damping ratio of that resonance
    std::uint32_t nSeed = 1;
    Input astInputs[3];

    // Samples i = 0 .. n - 1 at times t0 + i / fs (seconds) of the input, in m/s2.
    std::vector<double> Render(int input, double fs, int n, double t0) const;

    // A moderately worn machine: 1x, 2x and 3x harmonics, a defect train, some noise.
    static Machine Default();
};

} // namespace QXAqe
