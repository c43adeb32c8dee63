#pragma once
// FFT windows of the signal library, numbered as the acquisition engine numbers them
// (QXAqe::FFTWindow): 0 Hanning, 1 Hamming, 2 FlatTop, 3 Rect. Periodic (DFT-even) forms,
// as spectrum analysers use them.

#include <vector>

namespace QXDsp {

enum WindowCode {
    eWinHanning = 0,
    eWinHamming = 1,
    eWinFlatTop = 2,
    eWinRect = 3,
};

class Window {
public:
    // False for an unknown code.
    static bool IsKnown(int code);
    // n coefficients of the window; an unknown code gives the rectangle.
    static std::vector<double> Coefficients(int code, int n);
    // Equivalent noise bandwidth in bins: n * sum(w^2) / sum(w)^2 (1.5 for Hanning).
    // Its square root is the divisor that turns a root-sum-square over amplitude-corrected
    // lines into the level of a tone.
    static double NoiseBandwidthBins(int code);
};

} // namespace QXDsp
