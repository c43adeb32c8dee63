#pragma once
// QXDsp::LineTransform: the amplitude-corrected lines 0 .. L of blocks of one length and one
// window, as complex values, with every buffer made once: transforming a block allocates
// nothing. Lines read as FwdFFT's: a tone of amplitude A centred on a line reads A there
// (DC counted once), phase of a cosine at the block start.
//
// The transform's input and output sit on aligned storage (AlignedArray), so FFTW runs its
// aligned plan; callers that keep the lines pass such storage of GetNumBins() values.

#include <complex>

#include "QXDspAlignedArray.h"

namespace QXDsp {

class LineTransform {
public:
    // False (and no transform) for a block length FwdFFT does not take or an unknown window.
    bool Setup(int n, int window);
    bool IsReady() const { return m_nSamples > 0; }
    int GetNumSamples() const { return m_nSamples; }
    int GetNumLines() const { return m_nLines; } // L; the result holds L + 1 lines
    int GetNumBins() const { return m_nSamples / 2 + 1; } // what TransformInto writes

    // Lines of n samples at x; null when not set up, the block holds a value that is not
    // finite, or the transform failed. The result stays valid until the next call.
    const std::complex<double>* Transform(const double* x);
    // The same into bins (GetNumBins() values, lines 0 .. L first); false where Transform
    // gives null.
    bool TransformInto(const double* x, std::complex<double>* bins);
    // Windows x in place first, so the caller keeps the block as it was transformed:
    // x[i] *= window[i] below end, 0 from end on. One pass over the block with the copy to the
    // transform's input.
    bool WindowAndTransformInto(double* x, const double* window, int end, std::complex<double>* bins);

private:
    bool Run(bool finite, std::complex<double>* bins);

    int m_nSamples = 0;
    int m_nLines = 0;
    AlignedArray<double> m_adWeights; // window x amplitude correction
    bool m_bUniformWeights = false;   // all equal (the rectangle)
    AlignedArray<double> m_adWork;
    AlignedArray<std::complex<double>> m_acBins;
};

} // namespace QXDsp
