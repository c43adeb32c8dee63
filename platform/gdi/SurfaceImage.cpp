/*
 * Copies plain images into new Cairo RGB24 image surfaces and back again, one row at a time. A
 * surface row can be padded past width * 4 bytes (its stride), while an Image packs its rows
 * tightly, so every row offset is computed from the stride.
 */
#include "SurfaceImage.h"

#include <cairo.h>
#include <cstring>

namespace QXGdi {

cairo_surface_t* SurfaceFromImage(const Image& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // An error surface or an empty image is returned as it is, with nothing copied, so callers
    // must check the surface status.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || image.IsEmpty())
        return s;
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)],
                    rowBytes);
    // Cairo is told that its pixels were written directly, so any cached copy of the old contents
    // is dropped.
    cairo_surface_mark_dirty(s);
    return s;
}

Image ImageFromSurface(cairo_surface_t* surface)
{
    // A null or failed surface gives an empty image.
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return {};
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    Image image(width, height, 0);
    // Pending drawing is flushed first, so that the raw data read below includes it.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // RGB24 leaves the top byte unused, so it is masked off to keep each pixel in the
        // 0x00RRGGBB form.
        for (int x = 0; x < width; ++x)
            image.Set(x, y, row[x] & 0x00FFFFFF);
    }
    return image;
}

} // namespace QXGdi
