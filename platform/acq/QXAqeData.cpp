/*
 * Stores each channel's spectrum as unsigned integer bins plus a per-channel scale, so a line is
 * rebuilt as bin x SpectrumScaling. SetSpectrum chooses the scale so the largest finite magnitude
 * maps to 2^31 - 1. Copying takes both objects' locks.
 */
#include "QXAqeData.h"

#include <algorithm>
#include <cmath>

namespace QXAqe {

namespace {
constexpr double k_dFullScale = 2147483647.0;
}

Data::Data()
{
    std::fill(std::begin(m_adScaling), std::end(m_adScaling), 1.0);
}

// Delegates to the default constructor first, so scaling is 1.0 before the assignment runs.
Data::Data(const Data& other) : Data()
{
    *this = other;
}

Data& Data::operator=(const Data& other)
{
    // Self-assignment returns early rather than locking the same object twice.
    if (this == &other)
        return *this;
    QXLib::Lock mine(*this);
    QXLib::Lock theirs(const_cast<Data&>(other));
    for (int ch = 0; ch < k_nMaxChannels; ++ch) {
        m_aarrSpectrum[ch] = other.m_aarrSpectrum[ch];
        m_adScaling[ch] = other.m_adScaling[ch];
    }
    m_spParams = other.m_spParams;
    m_fRPM = other.m_fRPM;
    m_nBlockIndex = other.m_nBlockIndex;
    return *this;
}

Data::~Data() = default;

QXLib::Array<unsigned long>& Data::Spectrum(int ch)
{
    if (ch >= 0 && ch < k_nMaxChannels)
        return m_aarrSpectrum[ch];
    // An out-of-range channel gets the shared spare array, emptied on each such call.
    m_arrNone.RemoveAll();
    return m_arrNone;
}

const QXLib::Array<unsigned long>& Data::Spectrum(int ch) const
{
    return (ch >= 0 && ch < k_nMaxChannels) ? m_aarrSpectrum[ch] : m_arrNone;
}

double Data::SpectrumScaling(int ch) const
{
    return (ch >= 0 && ch < k_nMaxChannels) ? m_adScaling[ch] : 1.0;
}

bool Data::SetSpectrum(int ch, const std::vector<double>& lines)
{
    if (ch < 0 || ch >= k_nMaxChannels)
        return false;
    QXLib::Lock lock(*this);
    QXLib::Array<unsigned long>& bins = m_aarrSpectrum[ch];
    if (!bins.SetNumElements(static_cast<int>(lines.size())))
        return false;
    double largest = 0.0;
    for (double v : lines)
        if (std::isfinite(v))
            largest = std::max(largest, std::abs(v));
    // Input that is all zero or not finite keeps scale 1.0. A largest value of 4.0 gives scale
    // 4/2147483647, so 4.0 maps to 2147483647 and 2.0 to 1073741824.
    m_adScaling[ch] = largest > 0.0 ? largest / k_dFullScale : 1.0;
    for (int i = 0; i < bins.GetNumElements(); ++i) {
        // Negative lines are stored as magnitudes; NaN and infinity become 0.
        const double v = std::isfinite(lines[i]) ? std::abs(lines[i]) : 0.0;
        bins[i] = static_cast<unsigned long>(std::llround(std::min(v / m_adScaling[ch], k_dFullScale)));
    }
    return true;
}

} // namespace QXAqe
