#pragma once
// QXLib::WavReader: 16-bit samples of one channel of a WAV recording on a device path.
// A channel the file does not have reads as silence, so every channel of a position runs out
// at the same sample.

#include "QXLibStr.h"

#include <cstdint>
#include <vector>

namespace QXLib {

class WavReader {
public:
    WavReader() = default;
    virtual ~WavReader();
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    // bufferFrames: how many frames one file read fetches (the cache behind Read); at least 1.
    bool Open(const Str& path, int bufferFrames = 16384);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    int GetNumChannels() const { return m_nChannels; }
    std::int64_t GetNumFrames() const { return m_nFrames; }
    int GetSampleRate() const { return m_nSampleRate; }

    // Reads up to n samples of channel from frame position into out; returns the count, fewer
    // than n at the end of the file (0 past it, for a bad argument or a read error).
    int Read(int channel, std::int64_t position, int n, std::int16_t* out);

private:
    bool Fill(std::int64_t position);

    void* m_pFile = nullptr; // SNDFILE*
    int m_nChannels = 0;
    int m_nSampleRate = 0;
    std::int64_t m_nFrames = 0;
    int m_nBufferFrames = 0;
    std::vector<std::int16_t> m_anCache; // interleaved frames from m_nCacheStart
    std::int64_t m_nCacheStart = -1;
    std::int64_t m_nCacheFrames = 0;
};

} // namespace QXLib
