/*
 * Checks that the BMP codec gives back the same pixels after encoding and decoding. Writing a file
 * replaces the target and leaves no temporary beside it. Hand-built 1, 8, 16 and 32 bit files
 * decode to the expected 0xRRGGBB pixels. Malformed or truncated input is refused with an error
 * and an empty image. MakeBmp builds a file field by field so one case can put a single header
 * value out of range. Pattern gives neighbouring pixels different colours so a swapped row or
 * channel shows in the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "BmpCodec.h"

using namespace QXGdi;

namespace {

// Each channel steps by its own factor, so neighbouring pixels and rows differ.
Image Pattern(int w, int h)
{
    Image img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, PackRgb(static_cast<std::uint32_t>(x * 37 % 256), static_cast<std::uint32_t>(y * 53 % 256),
                                  static_cast<std::uint32_t>((x + y) * 11 % 256)));
    return img;
}

// Writes in host byte order. The file fields are little-endian, so this matches them on a
// little-endian host.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); }

// A hand-made file: headers, then the given palette or masks, then the rows as given.
std::vector<std::uint8_t> MakeBmp(std::int32_t w, std::int32_t h, std::uint16_t bpp, std::uint32_t compression,
                                  const std::vector<std::uint8_t>& extra, const std::vector<std::uint8_t>& rows,
                                  std::uint32_t coloursUsed = 0)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, and fields left unset
    // stay zero. Offset 10 points at the rows, right after the palette or masks. Offset 46 is the
    // colour count that sets the palette size.
    std::vector<std::uint8_t> b(54 + extra.size() + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(54 + extra.size()));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(w));
    Put32(b, 22, static_cast<std::uint32_t>(h));
    Put16(b, 26, 1);
    Put16(b, 28, bpp);
    Put32(b, 30, compression);
    Put32(b, 46, coloursUsed);
    std::copy(extra.begin(), extra.end(), b.begin() + 54);
    std::copy(rows.begin(), rows.end(), b.begin() + 54 + static_cast<std::ptrdiff_t>(extra.size()));
    return b;
}

} // namespace

TEST(BmpCodec, RoundTripKeepsEveryPixel)
{
    // Widths 1, 2, 3 and 5 give 24-bit rows that need padding to four bytes. For w = 5 a row is 15
    // bytes padded to 16, so the file is 54 + 16 × 7 = 166 bytes.
    for (int w : {1, 2, 3, 5, 64}) {
        const Image in = Pattern(w, 7);
        const std::vector<std::uint8_t> bytes = EncodeBmp(in);
        ASSERT_EQ(bytes.size(), 54u + static_cast<std::size_t>(((w * 3 + 3) / 4) * 4) * 7u);
        Image out;
        std::string error;
        ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), out, &error)) << error;
        EXPECT_EQ(out.width, w);
        EXPECT_EQ(out.height, 7);
        EXPECT_EQ(out.pixels, in.pixels) << "width " << w;
    }
}

TEST(BmpCodec, FileRoundTripReplacesTheFileAndLeavesNoTemporary)
{
    // The random seed keeps the folder name apart between separate runs.
    const auto dir = std::filesystem::temp_directory_path() / ("qx_gdi_bmp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "dump1.bmp").string();
    ASSERT_TRUE(WriteBmpFile(path, Pattern(3, 3)));
    const Image second = Pattern(9, 4);
    // The second write goes over an existing file and must replace it. The folder then holds
    // exactly one entry, so no temporary file is left.
    ASSERT_TRUE(WriteBmpFile(path, second));
    Image back;
    ASSERT_TRUE(ReadBmpFile(path, back));
    EXPECT_EQ(back.pixels, second.pixels);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    // A folder that does not exist: the write fails and creates nothing.
    EXPECT_FALSE(WriteBmpFile((dir / "missing" / "x.bmp").string(), second));
    EXPECT_FALSE(ReadBmpFile((dir / "none.bmp").string(), back));
    std::filesystem::remove_all(dir);
}

TEST(BmpCodec, ReadsPaletteBitFieldAndTopDownImages)
{
    Image out;
    // 1 bit, 3 x 2, bottom-up: bottom row 1 0 1, top row 0 1 0; palette black, red.
    const std::vector<std::uint8_t> pal = {0, 0, 0, 0, 0, 0, 255, 0};
    // Rows are padded to four bytes, so 8 palette bytes and two 4-byte rows follow the 54 header
    // bytes, 70 in all. At counts y from the top, so the first row stored, the bottom one, is y =
    // 1.
    ASSERT_TRUE(DecodeBmp(MakeBmp(3, 2, 1, 0, pal, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}).data(), 62 + 8, out));
    EXPECT_EQ(out.At(0, 1), 0xFF0000u);
    EXPECT_EQ(out.At(1, 1), 0u);
    EXPECT_EQ(out.At(1, 0), 0xFF0000u);

    // 8 bit with two palette entries, top-down.
    const std::vector<std::uint8_t> pal8 = {255, 0, 0, 0, 0, 255, 0, 0};
    // A negative height means the rows run top to bottom. Palette entries are stored blue, green,
    // red, reserved, so the first entry reads as 0x0000FF.
    const auto b8 = MakeBmp(2, -2, 8, 0, pal8, {0, 1, 0, 0, 1, 1, 0, 0}, 2);
    ASSERT_TRUE(DecodeBmp(b8.data(), b8.size(), out));
    EXPECT_EQ(out.At(0, 0), 0x0000FFu);
    EXPECT_EQ(out.At(1, 0), 0x00FF00u);
    EXPECT_EQ(out.At(0, 1), 0x00FF00u);

    // 16 bit 5-6-5 bit fields: pure red and pure green.
    std::vector<std::uint8_t> masks(12, 0);
    std::uint32_t m[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(masks.data(), m, 12);
    // Compression 3 takes the three masks that follow the header. A full five-bit red field comes
    // out as 0xFF, so fields are scaled to eight bits.
    const auto b16 = MakeBmp(2, 1, 16, 3, masks, {0x00, 0xF8, 0xE0, 0x07});
    ASSERT_TRUE(DecodeBmp(b16.data(), b16.size(), out));
    EXPECT_EQ(out.At(0, 0), 0xFF0000u);
    EXPECT_EQ(out.At(1, 0), 0x00FF00u);

    // 32 bit plain: B G R X.
    const auto b32 = MakeBmp(1, 1, 32, 0, {}, {0x10, 0x20, 0x30, 0xFF});
    ASSERT_TRUE(DecodeBmp(b32.data(), b32.size(), out));
    EXPECT_EQ(out.At(0, 0), 0x302010u);
}

TEST(BmpCodec, RejectsBadFiles)
{
    const std::vector<std::uint8_t> pal8 = {255, 0, 0, 0, 0, 255, 0, 0};
    // Each case breaks one rule. Some sizes go past the decoder's limits. Others give too few row
    // bytes: 99 rows of 12 bytes where 100 are needed. There are widths of zero or below, a height
    // whose negation overflows, and an unsupported depth or compression. The rest have a palette
    // larger than the depth allows, an index past the palette, or a palette that runs past the
    // data.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"absurd width", MakeBmp(1000000, 1, 24, 0, {}, {0, 0, 0, 0})},
        {"absurd height", MakeBmp(1, 1000000, 24, 0, {}, {0, 0, 0, 0})},
        {"absurd area", MakeBmp(16000, 16000, 24, 0, {}, {0, 0, 0, 0})},
        {"more rows than bytes", MakeBmp(4, 100, 24, 0, {}, std::vector<std::uint8_t>(12 * 99, 0))},
        {"zero width", MakeBmp(0, 1, 24, 0, {}, {0, 0, 0, 0})},
        {"negative width", MakeBmp(-4, 1, 24, 0, {}, std::vector<std::uint8_t>(16, 0))},
        {"lowest height", MakeBmp(1, INT32_MIN, 24, 0, {}, {0, 0, 0, 0})},
        {"odd depth", MakeBmp(1, 1, 7, 0, {}, {0, 0, 0, 0})},
        {"run-length coded", MakeBmp(1, 1, 8, 1, pal8, {0, 0, 0, 0})},
        {"palette larger than the depth", MakeBmp(1, 1, 1, 0, std::vector<std::uint8_t>(12, 0), {0, 0, 0, 0}, 3)},
        {"index past the palette", MakeBmp(1, 1, 8, 0, pal8, {5, 0, 0, 0}, 2)},
        {"palette past the end", MakeBmp(1, 1, 8, 0, {}, {0, 0, 0, 0}, 200)},
    };
    for (const Case& c : cases) {
        Image out;
        std::string error;
        // A refused file must also report an error and leave out empty.
        EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(out.IsEmpty()) << c.name;
    }
    // Bit fields with an info header of 41 to 51 bytes: the masks would lie past the header
    // and, in a file that ends with the header, past the data.
    for (std::uint32_t headerSize : {41u, 44u, 51u}) {
        // The file is only the 14-byte file header and the info header, holding width and height
        // 1, 32 bits and compression 3.
        std::vector<std::uint8_t> cut(14 + headerSize, 0);
        cut[0] = 'B';
        cut[1] = 'M';
        Put32(cut, 14, headerSize);
        Put32(cut, 18, 1);
        Put32(cut, 22, 1);
        Put16(cut, 26, 1);
        Put16(cut, 28, 32);
        Put32(cut, 30, 3);
        Image out;
        EXPECT_FALSE(DecodeBmp(cut.data(), cut.size(), out)) << "header of " << headerSize << " bytes";
    }
    auto wrongMagic = EncodeBmp(Pattern(2, 2));
    wrongMagic[0] = 'P';
    Image out;
    EXPECT_FALSE(DecodeBmp(wrongMagic.data(), wrongMagic.size(), out));
    auto pixelsBeforeHeader = EncodeBmp(Pattern(2, 2));
    // A pixel offset of 20 points inside the headers.
    Put32(pixelsBeforeHeader, 10, 20);
    EXPECT_FALSE(DecodeBmp(pixelsBeforeHeader.data(), pixelsBeforeHeader.size(), out));
    // A null buffer of length zero is refused too.
    EXPECT_FALSE(DecodeBmp(nullptr, 0, out));
}

TEST(BmpCodec, EveryTruncationIsRefused)
{
    // Every shorter length from 0 up is refused, whether the cut falls in the headers or in the
    // rows.
    const std::vector<std::uint8_t> full = EncodeBmp(Pattern(5, 3));
    for (std::size_t n = 0; n < full.size(); ++n) {
        Image out;
        EXPECT_FALSE(DecodeBmp(full.data(), n, out)) << "length " << n;
    }
}
