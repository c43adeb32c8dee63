#pragma once
// Spectra, averaging and FRF estimation of the FRF measurement: per hit the force and response
// blocks become amplitude-corrected lines, converted to the FRF's units; the force
// auto-spectrum Gff, the response auto-spectra Gyy and the cross-spectra Gfy = conj(F) x Y are
// averaged linearly over the hits; from the averages come per line the FRF magnitude, phase
// (degrees) and the coherence |Gfy| / sqrt(Gff Gyy).
//
// Spectra stay complex doubles from the transform to the FRF, so the phase keeps the stored
// format's resolution. Every buffer is made by Setup: a hit allocates nothing.

#include <complex>
#include <vector>

#include "QXDspLineTransform.h"

class FRFEstimator {
public:
    static constexpr int k_nMaxResponses = 3;

    // lines: the FRF line count (blocks of int(lines x 2.56) samples); window: the transform's
    // window code (3 rectangle for hits, 0 Hanning for continuous blocks). False for a block
    // length or window the transform does not take.
    bool Setup(int lines, int numResponses, int window);
    int GetNumPoints() const { return m_nPoints; } // lines 0 .. L
    int GetNumResponses() const { return m_nResponses; }

    // Unit conversion of the force and of response r (measurement-unit codes of the signal
    // library, lines spanning 0 .. fmax Hz, lines below lowCutLines zeroed). Pairs that do not
    // convert keep the spectrum as it is.
    void SetForceConversion(int fromUnits, int toUnits, double fmax, int detection, int lowCutLines);
    void SetResponseConversion(int r, int fromUnits, int toUnits, double fmax, int detection, int lowCutLines);

    // Transforms one hit's blocks (the force and numResponses responses, block samples each)
    // into the hit's spectra; invertForce turns the force phase by 180 degrees. False when a
    // transform failed: the hit is then not to be averaged.
    bool TransformHit(const double* force, const double* const* responses, bool invertForce);
    // Averages the last transformed hit in (the first after ResetAverages replaces them).
    void AccumulateHit();
    void ResetAverages() { m_nAverages = 0; }
    int GetAverages() const { return m_nAverages; }

    // FRF of response r from the averages, GetNumPoints values each. phaseInverted: the
    // motion-over-force types, shown as Gyy / |Gfy| with the phase of Gfy; otherwise
    // |Gfy| / Gyy with the phase negated. Lines without force or response give 0; every value
    // is finite.
    void ComputeFRF(int r, bool phaseInverted, double* magnitude, double* phaseDeg, double* coherence) const;

    const std::vector<double>& GetGff() const { return m_adGff; }
    const std::vector<double>& GetGyy(int r) const { return m_aGyy[r]; }
    const std::vector<std::complex<double>>& GetGfy(int r) const { return m_aGfy[r]; }
    // The last transformed hit's lines (0 force, 1 + r response r).
    const std::vector<std::complex<double>>& GetHitLines(int input) const { return m_aHit[input]; }

private:
    // True when every line's factor is 1.
    bool MakeGain(std::vector<std::complex<double>>& gain, int fromUnits, int toUnits, double fmax, int detection,
                  int lowCutLines) const;

    int m_nPoints = 0;
    int m_nResponses = 0;
    int m_nAverages = 0;
    QXDsp::LineTransform m_transform;
    std::vector<std::complex<double>> m_aGain[1 + k_nMaxResponses];
    bool m_abUnitGain[1 + k_nMaxResponses] = {true, true, true, true};
    std::vector<std::complex<double>> m_aHit[1 + k_nMaxResponses];
    std::vector<double> m_adGff;
    std::vector<double> m_aGyy[k_nMaxResponses];
    std::vector<std::complex<double>> m_aGfy[k_nMaxResponses];
};
