#pragma once
// QXDsp::LineTransform: the amplitude-corrected lines 0 .. L of blocks of one length and one
// window, as complex values, with every buffer made once: transforming a block allocates
// nothing. Lines read as FwdFFT's: a tone of amplitude A centred on a line reads A there
// (DC counted once), phase of a cosine at the block start.

#include <complex>
#include <vector>

namespace QXDsp {

class LineTransform {
public:
    // False (and no transform) for a block length FwdFFT does not take or an unknown window.
    bool Setup(int n, int window);
    bool IsReady() const { return m_nSamples > 0; }
    int GetNumSamples() const { return m_nSamples; }
    int GetNumLines() const { return m_nLines; } // L; the result holds L + 1 lines

    // Lines of n samples at x; null when not set up or the transform failed. The result stays
    // valid until the next call.
    const std::complex<double>* Transform(const double* x);

private:
    int m_nSamples = 0;
    int m_nLines = 0;
    std::vector<double> m_adWeights; // window x amplitude correction
    std::vector<double> m_adWork;
    std::vector<std::complex<double>> m_acBins;
};

} // namespace QXDsp
