#pragma once
// zlib streams of byte arrays: CompressZLib holds the compressed form of its input,
// InflateZLib the inflation of a zlib stream. Each is invalid (IsValid false) on failure.

#include "QXLibBuf.h"

#include <cstddef>
#include <cstdint>

namespace QXLib {

struct Compress {
    // Mode 4 is zlib level 9, the one the system writes with.
    enum Mode { eNone = 0, eFast = 1, eNormal = 2, eGood = 3, eBest = 4 };
    // The zlib level of a mode (0, 2, 5, 7, 9); -1 for an unknown mode.
    static int LevelOf(int mode);
};

class CompressZLib : public Array<unsigned char> {
public:
    using Array<unsigned char>::operator=;
    CompressZLib(int mode, const Array<unsigned char>& bytes);
    CompressZLib(int mode, const void* data, std::size_t bytes);
};

class InflateZLib : public Array<unsigned char> {
public:
    using Array<unsigned char>::operator=;
    // The largest inflation accepted, whatever a file claims.
    static constexpr std::size_t k_nMaxExpectedSize = 256u * 1024u * 1024u;
    // zlib cannot expand more than about 1032:1; a claim beyond it is refused unread.
    static constexpr std::size_t k_nMaxRatio = 1032;

    // Valid only when the stream is complete and inflates to exactly expectedSize bytes.
    // The expected size is checked against the limits above before anything is allocated.
    InflateZLib(std::uint32_t expectedSize, const Array<unsigned char>& bytes);
    InflateZLib(std::uint32_t expectedSize, const void* data, std::size_t bytes);
};

} // namespace QXLib
