#pragma once
// Our own BMP reader and writer. The reader trusts nothing in the file: every size, offset and
// count is checked against the bytes actually there and against fixed limits before anything is
// allocated. The writer produces plain 24-bit bottom-up files that any viewer opens.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

namespace QXGdi {

// Largest side and pixel count a BMP may have; far above any screen or icon of the instrument.
constexpr int kMaxBmpSide = 16384;
constexpr std::int64_t kMaxBmpPixels = 16 * 1024 * 1024;
// Largest BMP file read at all.
constexpr std::uintmax_t kMaxBmpFileBytes = 256u * 1024u * 1024u;

// Reads 1, 4, 8 (palette), 16 (5-5-5 or bit fields), 24 and 32 bit uncompressed BMP data,
// bottom-up or top-down. False with a reason when the data is not such a file.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image& out, std::string* error = nullptr);
// A 24-bit bottom-up BMP file's bytes.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Host-path file forms. Writing goes to a temporary file beside the target, renamed over it
// only when complete, so a failed write leaves the old file intact.
bool ReadBmpFile(const std::string& hostPath, Image& out, std::string* error = nullptr);
bool WriteBmpFile(const std::string& hostPath, const Image& image);

// Writes bytes to a file through a temporary file and a rename (QXLib::WriteHostFileAtomically).
bool WriteFileAtomically(const std::string& hostPath, const std::uint8_t* data, std::size_t size);

} // namespace QXGdi
