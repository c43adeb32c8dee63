/*
 * Reads 16-bit samples of one channel at a time from a sound file opened through libsndfile, via a
 * cache of interleaved frames. Open validates the header, sizes the cache and marks it empty; Read
 * serves each request from the cache and calls Fill to reload it from the file whenever the frame
 * it needs lies outside the cached range. Open must succeed before Read returns anything, and
 * Close, which the destructor also calls, releases the file and the cache.
 */
#include "QXLibWavReader.h"

#include "QXLibDevicePath.h"
#include "QXLibLog.h"

#include <algorithm>
#include <sndfile.h>

namespace QXLib {
namespace {
// Large enough for any sensible recording, small enough that a bad header cannot exhaust memory.
constexpr int k_nMaxChannels = 64;
// Caps the cache, so an oversized bufferFrames argument cannot allocate without limit.
constexpr int k_nMaxBufferFrames = 1 << 20;
} // namespace

WavReader::~WavReader() { Close(); }

bool WavReader::Open(const Str& path, int bufferFrames)
{
    // Closing first lets a reader be reopened without leaking the previous file, and a failed open
    // leaves it closed.
    Close();
    std::filesystem::path host;
    if (!ToHostPath(path, host)) return false;
    SF_INFO info{};
    SNDFILE* file = sf_open(host.c_str(), SFM_READ, &info);
    if (!file) return false;
    // A negative frame count or a channel count outside 1..64 is refused before anything is
    // allocated from it.
    if (info.channels < 1 || info.channels > k_nMaxChannels || info.frames < 0) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "WAV file with %d channels refused", info.channels);
        sf_close(file);
        return false;
    }
    m_pFile = file;
    m_nChannels = info.channels;
    m_nSampleRate = info.samplerate;
    m_nFrames = info.frames;
    m_nBufferFrames = std::clamp(bufferFrames, 1, k_nMaxBufferFrames);
    // The cache holds whole interleaved frames: with the default 16384 frames and 2 channels it is
    // 32768 samples. A start of -1 with 0 frames means no frame is cached, so the first Read
    // fills.
    m_anCache.assign(static_cast<std::size_t>(m_nBufferFrames) * static_cast<std::size_t>(m_nChannels), 0);
    m_nCacheStart = -1;
    m_nCacheFrames = 0;
    return true;
}

void WavReader::Close()
{
    if (m_pFile) sf_close(static_cast<SNDFILE*>(m_pFile));
    m_pFile = nullptr;
    m_nChannels = 0;
    m_nFrames = 0;
    m_anCache.clear();
    m_nCacheStart = -1;
    m_nCacheFrames = 0;
}

bool WavReader::Fill(std::int64_t position)
{
    auto* file = static_cast<SNDFILE*>(m_pFile);
    // The cache is marked empty before seeking, so a failed seek or read never leaves a stale
    // range that Read would trust.
    m_nCacheStart = -1;
    if (sf_seek(file, position, SEEK_SET) < 0) return false;
    const sf_count_t got = sf_readf_short(file, m_anCache.data(), m_nBufferFrames);
    if (got <= 0) return false;
    m_nCacheStart = position;
    m_nCacheFrames = got;
    return true;
}

int WavReader::Read(int channel, std::int64_t position, int n, std::int16_t* out)
{
    if (!m_pFile || !out || n <= 0 || channel < 0 || position < 0 || position >= m_nFrames) return 0;
    // Clips the request to the file's end: with 1000 frames, position 990 and n 50, count is 10.
    const int count = static_cast<int>(std::min<std::int64_t>(n, m_nFrames - position));
    for (int done = 0; done < count;) {
        const std::int64_t frame = position + done;
        // Reloads only when this frame lies outside the cached range; Fill starts the cache
        // exactly at this frame.
        if (frame < m_nCacheStart || frame >= m_nCacheStart + m_nCacheFrames) {
            // After a failed reload the samples already copied are still reported.
            if (!Fill(frame)) return done;
        }
        // Copies as many frames as the cache still holds from here, at most the rest of the
        // request.
        const int take = static_cast<int>(std::min<std::int64_t>(count - done, m_nCacheStart + m_nCacheFrames - frame));
        for (int i = 0; i < take; ++i) {
            // Samples are interleaved, so frame f, channel c sits at f times the channel count
            // plus c. For a channel the file lacks, the ternary yields 0 without reading the
            // cache.
            const std::size_t index = static_cast<std::size_t>(frame - m_nCacheStart + i) * static_cast<std::size_t>(m_nChannels) +
                                      static_cast<std::size_t>(channel);
            out[done + i] = channel < m_nChannels ? m_anCache[index] : 0;
        }
        done += take;
    }
    return count;
}

} // namespace QXLib
