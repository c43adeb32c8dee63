/*
 * Turns the first n samples of a fixed-point block into one magnitude and one phase per line.
 * DoFFT converts the samples to doubles, and Compute has RealFft::AmplitudeLines produce
 * NumLines(n) + 1 corrected complex lines, then splits each line into its modulus and its angle in
 * degrees. The two member vectors are replaced only when the whole transform succeeds, and
 * GetMagnitude and GetPhase copy them out as fixed-point arrays.
 */
#include "QXDspFwdFFT.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "QXDspRealFft.h"

namespace QXDsp {

bool FwdFFT::IsValidSize(int n)
{
    // A power of two has one bit set, so n & (n - 1) is 0: 1024 & 1023 is 0, while 1000 & 999 is
    // 992.
    return n >= 256 && n <= 16384 && (n & (n - 1)) == 0;
}

bool FwdFFT::Compute(const std::vector<double>& x, int window, int n,
                     std::vector<double>& magnitude, std::vector<double>& phaseDeg)
{
    if (!IsValidSize(n) || static_cast<int>(x.size()) < n)
        return false;
    std::vector<std::complex<double>> lines;
    // Only the first n samples are copied, so a longer x is cut to exactly n.
    if (!RealFft::AmplitudeLines(std::vector<double>(x.begin(), x.begin() + n), window, NumLines(n), lines))
        return false;
    magnitude.resize(lines.size());
    phaseDeg.resize(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        magnitude[k] = std::abs(lines[k]);
        phaseDeg[k] = std::arg(lines[k]) * 180.0 / std::numbers::pi;
    }
    return true;
}

bool FwdFFT::DoFFT(const QXLib::Array<QXFixPnt32>& x, int window, int n)
{
    if (n < 0 || x.GetNumElements() < n)
        return false;
    std::vector<double> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[i] = x[i].ToDouble();
    std::vector<double> mag, ph;
    if (!Compute(samples, window, n, mag, ph))
        return false;
    // Swapping only after Compute succeeds keeps the previous result when a transform fails.
    m_adMagnitude.swap(mag);
    m_adPhase.swap(ph);
    return true;
}

namespace {

bool Store(const std::vector<double>& values, int shift, QXLib::Array<QXFixPnt32>& out)
{
    if (values.empty() || !out.SetNumElements(static_cast<int>(values.size())))
        return false;
    for (int i = 0; i < out.GetNumElements(); ++i)
        out[i].SetFromDouble(values[i], shift);
    return true;
}

} // namespace

bool FwdFFT::GetMagnitude(QXLib::Array<QXFixPnt32>& out) const
{
    return Store(m_adMagnitude, -1, out);
}

bool FwdFFT::GetPhase(QXLib::Array<QXFixPnt32>& out) const
{
    return Store(m_adPhase, QXFixPnt32::GetDefaultShift(), out);
}

} // namespace QXDsp
