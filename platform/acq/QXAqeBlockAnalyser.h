#pragma once
// How the engine turns a channel's signal into the spectrum of one block: frames of
// int(lines x 2.56) samples at 2.56 x Fmax, the window, averaging over the frames with
// overlap, conversion from the physical signal to the measurement units (integrating in the
// frequency domain), the high-pass filter, bin zeroing and the detection. An envelope channel
// (measurement type 2) first band-passes the signal to its gE band, takes the envelope and
// analyses that instead, in acceleration units.
//
// High-pass codes: 0 none, 1 0.25 Hz, 2 0.7 Hz, 3 1.4 Hz, 5 7 Hz, 7 50 Hz (fourth-order
// responses, flat within 0.3 dB from 1.43 x the corner, so each code passes the bands it is
// chosen for); envelope bands 4 gE1 5-100 Hz, 6 gE2 50-1000 Hz, 8 gE3 500-10000 Hz,
// 12 gE4 5000-40000 Hz. Bin zeroing n > 0 clears lines 0 .. n (DC and its window leakage).

#include <functional>
#include <vector>

namespace QXAqe {

struct ChannelPlan {
    double dFMax = 1000.0;
    int nLines = 800;
    int nAverages = 1;
    int nOverlap = 0;        // percent, 0 .. 90
    int nAvgType = 0;        // AvgType
    int nWindow = 0;         // FFTWindow
    int nMeasUnits = 0;      // MeasUnits of the spectrum
    int nDetection = 0;      // Detection of the spectrum
    int nHighPass = 0;       // filter code, or envelope band code
    int nMeasType = 0;       // MeasType
    int nBinZeroing = 0;
};

class BlockAnalyser {
public:
    // The signal in SI units (m/s2 for a machine) at times t0 + i / fs.
    using Renderer = std::function<std::vector<double>(double fs, int n, double t0)>;

    // Lines 0 .. nLines of the block starting at t0; duration = the signal time it used
    // (seconds). False for a plan the engine refuses (no lines, Fmax outside 2 .. 80000 Hz,
    // unknown window, detection or units, an envelope code without a band).
    static bool Make(const ChannelPlan& plan, const Renderer& render, double t0,
                     std::vector<double>& lines, double& duration);

    static bool IsEnvelopeCode(int code);
    // Corner of a high-pass code in Hz; 0 for none.
    static double HighPassCorner(int code);
    // Band of an envelope code; false for another code.
    static bool EnvelopeBand(int code, double& lo, double& hi);
};

} // namespace QXAqe
