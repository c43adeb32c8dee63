// The emulation recording: when the device holds "\\frf.wav", its samples take the place of
// the engine's, so that a measurement runs on a known recording.

#include <algorithm>

#include "FRFMeasurement.h"
#include "QXLibDeviceFolders.h"

namespace FRFTool {

void FRFMeasurement::ReadEmulationData(double scales[4])
{
    if (!m_bEmulationOpen && m_wav.Open(QXLib::Device::k_szFrfEmulationFile, 16384)) {
        m_bEmulationOpen = true;
        m_nEmulationPosition = 0;
    }
    const int n = m_aanBlock[0].GetNumElements();
    if (!m_bEmulationOpen || n < 1)
        return; // the engine's samples stay when there is no recording to read
    m_anEmulation.resize(static_cast<std::size_t>(n));
    for (int input = 0; input < 4; ++input) {
        scales[input] = -1000.0 / 8388607.0; // a full-scale 16-bit value reads about 1000 units
        QXLib::Array<long>& out = m_aanBlock[input];
        out.SetNumElements(n);
        int filled = 0;
        std::int64_t position = m_nEmulationPosition;
        // A recording shorter than the block is read from its start again until the block is full.
        for (int pass = 0; filled < n && pass < 1 + n; ++pass) {
            const int got = m_wav.Read(input, position, n - filled, m_anEmulation.data() + filled);
            if (got <= 0) {
                if (position == 0)
                    break; // nothing to read on this channel
                position = 0;
                continue;
            }
            filled += got;
            position += got;
        }
        for (int i = 0; i < n; ++i)
            out[i] = i < filled ? static_cast<long>(m_anEmulation[i]) * -256 : 0;
    }
    m_nEmulationPosition += n;
    if (m_nEmulationPosition >= m_wav.GetNumFrames())
        m_nEmulationPosition %= std::max<std::int64_t>(m_wav.GetNumFrames(), 1);
}

} // namespace FRFTool
