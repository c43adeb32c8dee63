#include "QXDspLineTransform.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "QXDspFwdFFT.h"
#include "QXDspRealFft.h"
#include "QXDspVectorClones.h"
#include "QXDspWindow.h"

namespace QXDsp {

namespace {

// The finite check rides along: v - v is 0 unless v is not finite, and a flag ORed over the
// samples vectorises with a one-cycle dependency (a running sum of doubles would wait on the
// adder's latency for every vector). A uniform weight (the rectangle) is one factor instead of
// a third array to stream.
template <bool Uniform>
__attribute__((always_inline)) inline bool WindowAndWeighBody(double* __restrict x, const double* __restrict window,
                                                              const double* __restrict weights, double weight,
                                                              double* __restrict out, int end, int n)
{
    unsigned long long bad = 0;
#pragma omp simd reduction(| : bad)
    for (int i = 0; i < end; ++i) {
        if (window)
            x[i] *= window[i];
        out[i] = x[i] * (Uniform ? weight : weights[i]);
        bad |= out[i] - out[i] == 0.0 ? 0ULL : 1ULL;
    }
    for (int i = end; i < n; ++i) {
        x[i] = window ? 0.0 * window[i] : 0.0;
        out[i] = x[i] * (Uniform ? weight : weights[i]);
    }
    return bad == 0;
}

// window null: x is only read.
QX_VECTOR_CLONES bool WindowAndWeigh(double* __restrict x, const double* __restrict window,
                                     const double* __restrict weights, bool uniform, double* __restrict out, int end,
                                     int n)
{
    return uniform ? WindowAndWeighBody<true>(x, window, weights, weights[0], out, end, n)
                   : WindowAndWeighBody<false>(x, window, weights, weights[0], out, end, n);
}

} // namespace

bool LineTransform::Setup(int n, int window)
{
    m_nSamples = 0;
    if (!FwdFFT::IsValidSize(n) || !Window::IsKnown(window))
        return false;
    const std::vector<double> w = Window::Coefficients(window, n);
    const double gain = std::accumulate(w.begin(), w.end(), 0.0);
    if (!(gain > 0.0))
        return false;
    // Lines above DC have a mirror half: fold their factor 2 and the coherent gain into the
    // weights; DC is halved back after the transform.
    m_adWeights.Resize(w.size());
    m_bUniformWeights = true;
    for (std::size_t i = 0; i < w.size(); ++i) {
        m_adWeights[i] = w[i] * (2.0 / gain);
        m_bUniformWeights = m_bUniformWeights && m_adWeights[i] == m_adWeights[0];
    }
    m_adWork.Resize(static_cast<std::size_t>(n));
    m_acBins.Resize(static_cast<std::size_t>(n / 2 + 1));
    // The plan is made here, once per block length, so that no block pays for planning.
    if (!RealFft::ForwardInto(m_adWork.data(), m_acBins.data(), n))
        return false;
    m_nLines = FwdFFT::NumLines(n);
    m_nSamples = n;
    return true;
}

bool LineTransform::Run(bool finite, std::complex<double>* bins)
{
    if (!finite || !RealFft::ForwardInto(m_adWork.data(), bins, m_nSamples))
        return false;
    bins[0] *= 0.5;
    return true;
}

bool LineTransform::TransformInto(const double* x, std::complex<double>* bins)
{
    if (!IsReady() || !x || !bins)
        return false;
    // Only read: without a window nothing is written back.
    return Run(WindowAndWeigh(const_cast<double*>(x), nullptr, m_adWeights.data(), m_bUniformWeights, m_adWork.data(),
                              m_nSamples, m_nSamples),
               bins);
}

bool LineTransform::WindowAndTransformInto(double* x, const double* window, int end, std::complex<double>* bins)
{
    if (!IsReady() || !x || !window || !bins)
        return false;
    end = std::clamp(end, 0, m_nSamples);
    return Run(WindowAndWeigh(x, window, m_adWeights.data(), m_bUniformWeights, m_adWork.data(), end, m_nSamples),
               bins);
}

const std::complex<double>* LineTransform::Transform(const double* x)
{
    return TransformInto(x, m_acBins.data()) ? m_acBins.data() : nullptr;
}

} // namespace QXDsp
