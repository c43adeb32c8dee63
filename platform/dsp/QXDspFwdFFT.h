#pragma once
// QXDsp::FwdFFT: magnitude and phase of one block of samples.
//
// A block of n samples (a power of two, 256 to 16384) taken at 2.56 times the span yields
// L + 1 = n / 2.56 + 1 lines (0 .. L). Magnitudes are amplitude-corrected peak values: a sine
// of amplitude A centred on a line reads A there, whatever the window. Phases are in degrees,
// -180 .. 180, of a cosine at the block start (a sine reads -90). Magnitudes are stored with
// an automatic fixed-point shift per element, so small high lines do not vanish; phases at
// the default shift 15.

#include <vector>

#include "QXFixPnt32.h"
#include "QXLibBuf.h"

namespace QXDsp {

class FwdFFT {
public:
    FwdFFT() = default;
    virtual ~FwdFFT() = default;

    // Window code as QXAqe::FFTWindow: 0 Hanning, 1 Hamming, 2 FlatTop, 3 Rect. False for a
    // bad window, a bad n, or fewer than n samples; the previous result then stays.
    virtual bool DoFFT(const QXLib::Array<QXFixPnt32>& x, int window, int n);
    // Lines 0 .. L of the last transform; false when there is none or the array cannot grow.
    virtual bool GetMagnitude(QXLib::Array<QXFixPnt32>& out) const;
    virtual bool GetPhase(QXLib::Array<QXFixPnt32>& out) const;

    // The same transform on doubles.
    static bool Compute(const std::vector<double>& x, int window, int n,
                        std::vector<double>& magnitude, std::vector<double>& phaseDeg);
    static bool IsValidSize(int n);
    static int NumLines(int n) { return static_cast<int>(n / 2.56); }

private:
    std::vector<double> m_adMagnitude;
    std::vector<double> m_adPhase;
};

} // namespace QXDsp
