#pragma once
// Spectra, averaging and FRF estimation of the FRF measurement: per hit the force and response
// blocks become amplitude-corrected lines, converted to the FRF's units; the force
// auto-spectrum Gff, the response auto-spectra Gyy and the cross-spectra Gfy = conj(F) x Y are
// averaged linearly over the hits; from the averages come per line the FRF magnitude, phase
// (degrees) and the coherence |Gfy| / sqrt(Gff Gyy).
//
// Spectra stay complex doubles from the transform to the FRF, so the phase keeps the stored
// format's resolution. Every buffer is made by Setup, aligned for the transform and the line
// loops: a hit allocates nothing.

#include <complex>
#include <vector>

#include "QXDspAlignedArray.h"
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
    // block holds a value that is not finite or a transform failed: the hit is then not to be
    // averaged.
    bool TransformHit(const double* force, const double* const* responses, bool invertForce);
    // The same after windowing the blocks in place in the same pass: every sample times
    // window[i], and the force 0 from forceEnd on.
    bool TransformHit(double* force, double* const* responses, bool invertForce, const double* window, int forceEnd);

    // Where AccumulateHit puts response r's FRF: GetNumPoints values each.
    struct FRFOut {
        double* magnitude = nullptr;
        double* phaseDeg = nullptr;
        double* coherence = nullptr;
    };
    // Averages the last transformed hit in (the first after ResetAverages replaces them) and
    // computes every response's FRF from the new averages in the same pass. phaseInverted: the
    // motion-over-force types, shown as Gyy / |Gfy| with the phase of Gfy; otherwise
    // |Gfy| / Gyy with the phase negated. Lines without force or response give 0; every value
    // is finite.
    void AccumulateHit(bool phaseInverted, const FRFOut* out);
    void ResetAverages() { m_nAverages = 0; }
    int GetAverages() const { return m_nAverages; }

private:
    // True when every line's factor is 1.
    bool MakeGain(QXDsp::AlignedArray<std::complex<double>>& gain, int fromUnits, int toUnits, double fmax,
                  int detection, int lowCutLines) const;

    int m_nPoints = 0;
    int m_nResponses = 0;
    int m_nAverages = 0;
    bool m_bInvertForce = false;
    QXDsp::LineTransform m_transform;
    QXDsp::AlignedArray<std::complex<double>> m_aGain[1 + k_nMaxResponses];
    bool m_abUnitGain[1 + k_nMaxResponses] = {true, true, true, true};
    QXDsp::AlignedArray<std::complex<double>> m_aLines[1 + k_nMaxResponses]; // the last hit's
    QXDsp::AlignedArray<double> m_adGff;
    QXDsp::AlignedArray<double> m_aGyy[k_nMaxResponses];
    QXDsp::AlignedArray<double> m_aGfyRe[k_nMaxResponses];
    QXDsp::AlignedArray<double> m_aGfyIm[k_nMaxResponses];
};
