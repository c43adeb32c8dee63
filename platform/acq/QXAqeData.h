#pragma once
// QXAqe::Data: one acquired block: per channel a spectrum of raw bins and the factor that turns
// them into the measured units and detection, the parameters it was taken with and the
// running speed at the time. A Data is its own lock; copying takes both.
//
// Bins are unsigned 32-bit values: the block's largest line maps to 2^31 - 1, so
// SpectrumScaling = largest line / (2^31 - 1) (1.0 for a silent channel). Lines 0 .. L span
// 0 .. Fmax of the parameters.

#include <vector>

#include "QXAqeParams.h"
#include "QXAqeTypes.h"
#include "QXLibBuf.h"
#include "QXLibMutex.h"
#include "QXLibSmartPtr.h"

namespace QXAqe {

class Data : public QXLib::Mutex {
public:
    Data();
    Data(const Data& other);
    Data& operator=(const Data& other);
    ~Data() override;

    // Raw bins of channel ch; an empty array for a channel that has none.
    QXLib::Array<unsigned long>& Spectrum(int ch);
    const QXLib::Array<unsigned long>& Spectrum(int ch) const;
    double SpectrumScaling(int ch) const;
    // Quantises the lines of channel ch into raw bins and their scaling; false when the array
    // cannot grow or ch is outside 0 .. k_nMaxChannels - 1.
    bool SetSpectrum(int ch, const std::vector<double>& lines);

    // The parameters the block was taken with (shared with the list the engine was given, so
    // a caller may downcast to the class it put there).
    QXLib::SmartPtr<Params> GetParams() const { return m_spParams; }
    void AttachParams(const QXLib::SmartPtr<Params>& sp) { m_spParams = sp; }

    double m_fRPM = 0.0;  // running speed during the block
    int m_nBlockIndex = -1;

private:
    QXLib::Array<unsigned long> m_aarrSpectrum[k_nMaxChannels];
    double m_adScaling[k_nMaxChannels];
    QXLib::Array<unsigned long> m_arrNone; // answer for a bad channel; stays empty
    QXLib::SmartPtr<Params> m_spParams;
};

} // namespace QXAqe
