#pragma once
// Transforms on doubles over FFTW. Plans are made once per size (and per alignment of the
// caller's arrays) and kept for the life of the program; planning is serialised, execution runs
// concurrently from any thread (FFTW's new-array execute). Arrays from QXDsp::AlignedArray take
// the aligned plan, whose SIMD code runs about twice as fast as the unaligned one.

#include <complex>
#include <vector>

namespace QXDsp {

class RealFft {
public:
    // Forward transform of n = in.size() real samples into n / 2 + 1 bins (unnormalised,
    // e^{-j} sign). False for an empty input.
    static bool Forward(const std::vector<double>& in, std::vector<std::complex<double>>& out);
    // Lines 0 .. lines of a frame under a window (QXDspWindow.h), amplitude-corrected: a tone
    // of amplitude A on a line reads A there (DC counted once). False when the frame holds
    // fewer than 2 x lines samples or the window is unknown.
    static bool AmplitudeLines(const std::vector<double>& frame, int window, int lines,
                               std::vector<std::complex<double>>& out);
    // Forward transform of n real samples into n / 2 + 1 bins, into caller-owned storage:
    // no allocation once the size has been planned. in is left unchanged. Fastest when both
    // arrays are AlignedArray storage.
    static bool ForwardInto(const double* in, std::complex<double>* out, int n);
    // Backward complex transform of n bins into n samples (unnormalised, e^{+j} sign).
    static bool Backward(const std::vector<std::complex<double>>& in, std::vector<std::complex<double>>& out);
};

} // namespace QXDsp
