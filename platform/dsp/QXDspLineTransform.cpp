#include "QXDspLineTransform.h"

#include <numeric>

#include "QXDspFwdFFT.h"
#include "QXDspRealFft.h"
#include "QXDspWindow.h"

namespace QXDsp {

bool LineTransform::Setup(int n, int window)
{
    m_nSamples = 0;
    if (!FwdFFT::IsValidSize(n) || !Window::IsKnown(window))
        return false;
    m_adWeights = Window::Coefficients(window, n);
    const double gain = std::accumulate(m_adWeights.begin(), m_adWeights.end(), 0.0);
    if (!(gain > 0.0))
        return false;
    // Lines above DC have a mirror half: fold their factor 2 and the coherent gain into the
    // weights; DC is halved back after the transform.
    for (double& w : m_adWeights)
        w *= 2.0 / gain;
    m_adWork.assign(static_cast<std::size_t>(n), 0.0);
    m_acBins.assign(static_cast<std::size_t>(n / 2 + 1), {});
    m_nLines = FwdFFT::NumLines(n);
    m_nSamples = n;
    return true;
}

const std::complex<double>* LineTransform::Transform(const double* x)
{
    if (!IsReady() || !x)
        return nullptr;
    for (int i = 0; i < m_nSamples; ++i)
        m_adWork[i] = x[i] * m_adWeights[i];
    if (!RealFft::ForwardInto(m_adWork.data(), m_acBins.data(), m_nSamples))
        return nullptr;
    m_acBins[0] *= 0.5;
    return m_acBins.data();
}

} // namespace QXDsp
