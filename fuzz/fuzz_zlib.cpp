// zlib streams: the first four bytes are the expected size (little-endian), the rest the
// stream. What inflates compresses and inflates back to the same bytes.

#include <cstring>

#include "FuzzSupport.h"
#include "QXLibZLib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fewer than four bytes cannot hold the size header, so such inputs are skipped without a
    // check.
    if (size < 4)
        return 0;
    // The size header is read little-endian: bytes 22 00 00 00 give 34, which is the length of the
    // text in the zlib seed.
    const std::uint32_t expected = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                                   (static_cast<std::uint32_t>(data[2]) << 16) |
                                   (static_cast<std::uint32_t>(data[3]) << 24);
    const QXLib::InflateZLib inflated(expected, data + 4, size - 4);
    if (!inflated.IsValid())
        return 0;
    QXFuzz::Check(static_cast<std::uint32_t>(inflated.GetNumElements()) == expected,
                  "an inflation of another size is valid");
    const QXLib::CompressZLib compressed(QXLib::Compress::eBest, inflated);
    // An empty inflation is exempt from the compression check, and the next line ends the run
    // there because there is nothing to round-trip.
    QXFuzz::Check(compressed.IsValid() || expected == 0, "an inflated stream does not compress");
    if (expected == 0)
        return 0;
    // The recompressed buffer is inflated with the same expected size and must match the first
    // inflation byte for byte.
    const QXLib::InflateZLib again(expected, compressed);
    QXFuzz::Check(again.IsValid() && again.GetNumElements() == inflated.GetNumElements() &&
                      std::memcmp(again.GetBufferPtrRO(), inflated.GetBufferPtrRO(), expected) == 0,
                  "compress and inflate give other bytes");
    return 0;
}
