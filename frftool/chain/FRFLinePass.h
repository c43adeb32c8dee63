#pragma once
// One pass over the lines of one response for an accepted hit: the hit's force and response
// lines (unit conversion and force phase inversion applied on the way) are averaged into Gff,
// Gyy and Gfy = conj(F) x Y, and the FRF magnitude, phase (degrees) and coherence come from
// the new averages in the same pass. Branch-free per line, so the pass vectorises; the flags
// pick one of its loops outside the lines.

#include <complex>

namespace FRFLines {

struct Pass {
    int nPoints = 0;
    const std::complex<double>* force = nullptr;
    const std::complex<double>* forceGain = nullptr; // null: unit gain
    double forceSign = 1.0;                          // -1: force phase turned by 180 degrees
    const std::complex<double>* response = nullptr;
    const std::complex<double>* responseGain = nullptr;
    double keep = 0.0; // a = a keep + s take: the linear average
    double take = 1.0;
    bool updateGff = true; // false: gff already holds this hit (an earlier response's pass)
    double* gff = nullptr;
    double* gyy = nullptr;
    double* gfyRe = nullptr;
    double* gfyIm = nullptr;
    // Motion over force: Gyy / |Gfy| (0 where |Gfy| < 2^-23 Gyy), phase of Gfy. Otherwise
    // |Gfy| / Gyy with the phase negated.
    bool phaseInverted = true;
    double* magnitude = nullptr;
    double* phaseDeg = nullptr;
    double* coherence = nullptr;
};

// Lines without force or response give 0 in all three outputs; every output is finite.
void Run(const Pass& pass);

} // namespace FRFLines
