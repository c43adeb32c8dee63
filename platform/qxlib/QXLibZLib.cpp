/*
 * Wraps zlib's one-shot compress2 and its inflate stream as byte arrays that either hold the full
 * result or are empty after a logged failure. Compression picks a zlib level from a small mode
 * table and sizes its output with compressBound. Inflation checks the claimed size against fixed
 * limits before allocating, then demands that the stream end exactly at that size.
 */
#include "QXLibZLib.h"

#include "QXLibLog.h"

#include <climits>
#include <zlib.h>

namespace QXLib {
namespace {

const void* DataOf(const Array<unsigned char>& bytes) { return bytes.GetBufferPtrRO(); }
std::size_t SizeOf(const Array<unsigned char>& bytes) { return static_cast<std::size_t>(bytes.GetNumElements()); }

} // namespace

int Compress::LevelOf(int mode)
{
    // Indexed by mode: eNone gives 0, eFast 2, eNormal 5, eGood 7 and eBest 9.
    static const int k_anLevels[] = {0, 2, 5, 7, 9};
    return mode >= eNone && mode <= eBest ? k_anLevels[mode] : -1;
}

CompressZLib::CompressZLib(int mode, const Array<unsigned char>& bytes) : CompressZLib(mode, DataOf(bytes), SizeOf(bytes)) {}

CompressZLib::CompressZLib(int mode, const void* data, std::size_t bytes)
{
    const int level = Compress::LevelOf(mode);
    // Input above INT_MAX / 2 is refused, so that compressBound's result, which is slightly above
    // the input size, still fits the int element count.
    if (level < 0 || (!data && bytes > 0) || bytes > INT_MAX / 2) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "CompressZLib: invalid mode %d or input", mode);
        return;
    }
    uLongf outSize = compressBound(static_cast<uLong>(bytes));
    // The buffer first gets compressBound bytes, then shrinks to the size compress2 reports.
    if (!SetNumElements(static_cast<int>(outSize))) return;
    // An empty input may come with a null pointer; compress2 is given this byte instead, with a
    // length of 0.
    static const unsigned char k_empty = 0;
    const int rc = compress2(GetBufferPtr(), &outSize, data ? static_cast<const Bytef*>(data) : &k_empty,
                             static_cast<uLong>(bytes), level);
    if (rc != Z_OK || !SetNumElements(static_cast<int>(outSize))) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "CompressZLib failed (%d)", rc);
        SetNumElements(0);
    }
}

InflateZLib::InflateZLib(std::uint32_t expectedSize, const Array<unsigned char>& bytes)
    : InflateZLib(expectedSize, DataOf(bytes), SizeOf(bytes))
{
}

InflateZLib::InflateZLib(std::uint32_t expectedSize, const void* data, std::size_t bytes)
{
    // The ratio test refuses a claim the input could not produce: 1000 bytes claiming 2,064,000
    // gives 2,064,000 / 1032 = 2000 > 1000. Input above UINT_MAX would not fit avail_in.
    if (!data || bytes == 0 || expectedSize == 0 || expectedSize > k_nMaxExpectedSize ||
        expectedSize / k_nMaxRatio > bytes || bytes > UINT_MAX) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "InflateZLib: refused expected size %u for %zu bytes",
                                expectedSize, bytes);
        return;
    }
    if (!SetNumElements(static_cast<int>(expectedSize))) return;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        SetNumElements(0);
        return;
    }
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    stream.avail_in = static_cast<uInt>(bytes);
    stream.next_out = GetBufferPtr();
    stream.avail_out = expectedSize;
    // Z_FINISH asks for the whole stream in one call, since the output buffer already has its
    // final size.
    int rc = inflate(&stream, Z_FINISH);
    // Complete means: the stream ended and filled the buffer exactly.
    bool bOk = rc == Z_STREAM_END && stream.avail_out == 0;
    if (rc == Z_BUF_ERROR && stream.avail_out == 0) {
        // The output is full; one more byte would mean the stream is longer than claimed.
        unsigned char extra = 0;
        stream.next_out = &extra;
        stream.avail_out = 1;
        rc = inflate(&stream, Z_FINISH);
        // Success now needs the stream to end without writing the probe byte.
        bOk = rc == Z_STREAM_END && stream.avail_out == 1;
    }
    inflateEnd(&stream);
    if (!bOk) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "InflateZLib failed (%d)", rc);
        // Any failure leaves the array empty, so IsValid reports it.
        SetNumElements(0);
    }
}

} // namespace QXLib
