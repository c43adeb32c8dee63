#pragma once
// A plain 32-bit image: rows top-down, each pixel 0x00RRGGBB (the framebuffer's own layout).
// Bitmaps, BMP files and screenshots meet in this form.

#include <cstdint>
#include <vector>

namespace QXGdi {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height, row by row from the top

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0x00FFFFFF)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    void Set(int x, int y, std::uint32_t rgb) { pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = rgb; }
};

// 0x00RRGGBB from the parts, and the colour reference 0x00BBGGRR both ways.
constexpr std::uint32_t PackRgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }
constexpr std::uint32_t ColorRefToRgb(std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr std::uint32_t RgbToColorRef(std::uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

} // namespace QXGdi
