/*
 * Converts between Windows BMP bytes and Image pixels packed with PackRgb. DecodeBmp checks the
 * file header, the info header, the masks or palette and the pixel area against the buffer size
 * before reading pixels, then fills the image row by row, bottom-up unless the height is negative.
 * EncodeBmp writes only uncompressed 24-bit bottom-up files with a 40-byte info header. The file
 * functions wrap both: reading caps the file size and loads the whole file before decoding, and
 * writing goes through a host atomic write.
 */
#include "BmpCodec.h"

#include "QXLibFileSys.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace QXGdi {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t BI_RGB_CODE = 0;
constexpr std::uint32_t BI_BITFIELDS_CODE = 3;

// Both readers take little-endian values, the byte order of every BMP field.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint32_t v) { p[0] = static_cast<std::uint8_t>(v); p[1] = static_cast<std::uint8_t>(v >> 8); }
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Leaves error alone when it is null and always returns false, so callers can write return
// Fail(...).
bool Fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

// One channel of a bit-field pixel: its mask's position and width, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the mask's lowest set bit and the length of the run from there: 0x03E0 gives shift 5
    // and bits 5. A zero mask stays at 0 bits.
    explicit Channel(std::uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1u))
            ++shift;
        // The bound keeps the shift below 32 for a mask that reaches the top bit.
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u))
            ++bits;
    }
    // Scales the field to 0..255 rounding to the nearest: a 5-bit value of 16 gives (16 * 255 +
    // 15) / 31 = 132.
    std::uint32_t Extract(std::uint32_t px) const
    {
        if (!bits)
            return 0;
        std::uint32_t v = (px & mask) >> shift;
        // A 32-bit field would make 1u << 32 undefined, so its maximum is written out.
        std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255u + max / 2) / max);
    }
};

// A mask must be one run of bits for the channel scaling to mean anything.
bool IsContiguous(std::uint32_t m)
{
    if (!m)
        return true;
    while (!(m & 1u))
        m >>= 1;
    return (m & (m + 1)) == 0;
}

} // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image& out, std::string* error)
{
    // 18 bytes are needed to read both the file header and the info header's size field.
    if (!data || size < kFileHeaderBytes + 4)
        return Fail(error, "truncated file header");
    if (data[0] != 'B' || data[1] != 'M')
        return Fail(error, "not a BMP file");
    const std::uint32_t pixelOffset = U32(data + 10);
    const std::uint32_t headerSize = U32(data + kFileHeaderBytes);
    // Headers of 40 to 4096 bytes are accepted; the fields read below all lie in the first 40.
    if (headerSize < kInfoHeaderBytes || headerSize > 4096)
        return Fail(error, "unsupported info header");
    if (size < kFileHeaderBytes + headerSize)
        return Fail(error, "truncated info header");

    const std::uint8_t* h = data + kFileHeaderBytes;
    const std::int32_t width = static_cast<std::int32_t>(U32(h + 4));
    const std::int32_t rawHeight = static_cast<std::int32_t>(U32(h + 8));
    const std::uint16_t planes = U16(h + 12);
    const std::uint16_t bpp = U16(h + 14);
    const std::uint32_t compression = U32(h + 16);
    const std::uint32_t colorsUsed = U32(h + 32);

    if (planes != 1)
        return Fail(error, "bad plane count");
    // INT32_MIN is refused because negating it for a top-down image would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return Fail(error, "bad image size");
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    // The pixel count is taken in 64 bits so two large sides cannot wrap before the limit check.
    if (width > kMaxBmpSide || height > kMaxBmpSide ||
        static_cast<std::int64_t>(width) * height > kMaxBmpPixels)
        return Fail(error, "image too large");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "unsupported bit depth");

    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t afterHeader = kFileHeaderBytes + headerSize;
    if (compression == BI_BITFIELDS_CODE) {
        if (bpp != 16 && bpp != 32)
            return Fail(error, "bit fields need 16 or 32 bits");
        // The masks sit right after the first 40 header bytes in both cases: outside a plain
        // header, inside a longer one of at least 52 bytes.
        const std::uint8_t* m = h + kInfoHeaderBytes;
        if (headerSize == kInfoHeaderBytes) {
            // The three masks follow a plain info header.
            if (size < afterHeader + 12)
                return Fail(error, "truncated bit fields");
            afterHeader += 12;
        } else if (headerSize < kInfoHeaderBytes + 12) {
            // A longer header holds the masks itself; one too short for them is no known header.
            return Fail(error, "info header cuts the bit fields");
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = U32(m + 4 * i);
            if (!IsContiguous(masks[i]))
                return Fail(error, "bad bit field mask");
        }
    } else if (compression == BI_RGB_CODE) {
        // Without bit fields, 16-bit pixels are read as 5-5-5 and 32-bit pixels use their low 24
        // bits, 8 bits per channel; other depths need no masks.
        if (bpp == 16) {
            masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
        } else if (bpp == 32) {
            masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF;
        }
    } else {
        return Fail(error, "compressed BMP not supported");
    }

    std::vector<std::uint32_t> palette;
    // A colour count of 0 means the full 1 << bpp entries; each entry is four bytes stored blue,
    // green, red, then one unused byte.
    if (bpp <= 8) {
        const std::uint32_t maxColours = 1u << bpp;
        const std::uint32_t count = colorsUsed ? colorsUsed : maxColours;
        if (count > maxColours)
            return Fail(error, "palette too large");
        if (afterHeader + static_cast<std::size_t>(count) * 4 > size)
            return Fail(error, "truncated palette");
        palette.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* q = data + afterHeader + 4 * i;
            palette[i] = PackRgb(q[2], q[1], q[0]);
        }
    }

    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    // pixelOffset is checked against size first, so size - pixelOffset cannot wrap below zero.
    if (pixelOffset < afterHeader || pixelOffset > size || pixelBytes > size - pixelOffset)
        return Fail(error, "truncated pixel data");

    Image img(width, height, 0);
    const Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* src = data + pixelOffset + rowBytes * static_cast<std::uint64_t>(row);
        // Bottom-up files store the last image row first.
        const int y = topDown ? row : height - 1 - row;
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t px = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const std::uint32_t bit = static_cast<std::uint32_t>(x) * bpp;
                const std::uint32_t byte = src[bit / 8];
                // Pixels are packed from the high bits of each byte down: at 4 bits, x = 3 is bit
                // 12, so byte 1 and a shift of 8 - 4 - 4 = 0, the low nibble.
                const std::uint32_t index = (byte >> (8 - bpp - (bit % 8))) & ((1u << bpp) - 1u);
                // A palette shorter than 1 << bpp lets an index point past its end, which fails
                // the whole decode.
                if (index >= palette.size())
                    return Fail(error, "pixel outside the palette");
                px = palette[index];
                break;
            }
            case 16: {
                const std::uint32_t v = U16(src + 2 * x);
                px = PackRgb(r.Extract(v), g.Extract(v), b.Extract(v));
                break;
            }
            case 24:
                px = PackRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const std::uint32_t v = U32(src + 4 * x);
                px = PackRgb(r.Extract(v), g.Extract(v), b.Extract(v));
                break;
            }
            }
            img.Set(x, y, px);
        }
    }
    // out changes only on success; every failure above leaves it as it was.
    out = std::move(img);
    return true;
}

std::vector<std::uint8_t> EncodeBmp(const Image& image)
{
    // An empty image gives no bytes, which WriteBmpFile turns into false.
    if (image.IsEmpty())
        return {};
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(image.width) * 24 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderBytes) + kInfoHeaderBytes;
    // The buffer starts zeroed, so row padding and the header fields not written below stay 0.
    std::vector<std::uint8_t> bytes(offset + pixelBytes, 0);
    std::uint8_t* p = bytes.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(p + 10, offset);
    std::uint8_t* h = p + kFileHeaderBytes;
    Put32(h, kInfoHeaderBytes);
    Put32(h + 4, static_cast<std::uint32_t>(image.width));
    Put32(h + 8, static_cast<std::uint32_t>(image.height));
    Put16(h + 12, 1);
    Put16(h + 14, 24);
    Put32(h + 16, BI_RGB_CODE);
    Put32(h + 20, pixelBytes);
    Put32(h + 24, 2835); // 72 dpi
    Put32(h + 28, 2835);
    for (int y = 0; y < image.height; ++y) {
        // Image row y goes to file row height - 1 - y, the bottom-up order the header's positive
        // height declares.
        std::uint8_t* dst = p + offset + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t px = image.At(x, y);
            // Bytes are written low byte first, the order DecodeBmp's 24-bit case reads back.
            dst[3 * x] = static_cast<std::uint8_t>(px);
            dst[3 * x + 1] = static_cast<std::uint8_t>(px >> 8);
            dst[3 * x + 2] = static_cast<std::uint8_t>(px >> 16);
        }
    }
    return bytes;
}

bool ReadBmpFile(const std::string& hostPath, Image& out, std::string* error)
{
    std::error_code ec;
    // The size comes first so a file over kMaxBmpFileBytes is refused before any memory is taken
    // for it.
    const std::uintmax_t size = std::filesystem::file_size(hostPath, ec);
    if (ec)
        return Fail(error, "cannot open file");
    if (size > kMaxBmpFileBytes)
        return Fail(error, "file too large");
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read fails rather than decoding a partly filled buffer.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return Fail(error, "cannot read file");
    return DecodeBmp(bytes.data(), bytes.size(), out, error);
}

bool WriteBmpFile(const std::string& hostPath, const Image& image)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    if (bytes.empty())
        return false;
    return WriteFileAtomically(hostPath, bytes.data(), bytes.size());
}

bool WriteFileAtomically(const std::string& hostPath, const std::uint8_t* data, std::size_t size)
{
    return QXLib::WriteHostFileAtomically(hostPath, data, size);
}

} // namespace QXGdi
