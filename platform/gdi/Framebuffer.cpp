/*
 * Keeps the single screen surface and writes images as PNG files. The screen is an RGB24 Cairo
 * image surface, made at 640x480 and replaced, cleared to white, whenever SetSize gets positive
 * dimensions. The old surface is destroyed at that point, so earlier Surface() pointers must not
 * be kept. PNG writing turns the image into a surface, encodes it into memory through a Cairo
 * stream callback, and only then writes the bytes atomically.
 */
#include "Framebuffer.h"

#include <cairo.h>
#include <vector>

#include "BmpCodec.h"
#include "GdiLock.h"
#include "SurfaceImage.h"

namespace QXGdi {

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
} // namespace

Framebuffer& Framebuffer::Instance()
{
    static Framebuffer* screen = new Framebuffer();
    return *screen;
}

Framebuffer::Framebuffer() { SetSize(kDefaultWidth, kDefaultHeight); }

void Framebuffer::SetSize(int width, int height)
{
    GdiLock lock;
    // Zero or negative sizes are ignored, and the current surface and size stay as they were.
    if (width <= 0 || height <= 0)
        return;
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_width = width;
    m_height = height;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Image Framebuffer::ToImage() const
{
    GdiLock lock;
    return ImageFromSurface(m_surface);
}

bool Framebuffer::SavePng(const std::string& hostPath) const { return SaveImagePng(ToImage(), hostPath); }

bool SaveImagePng(const Image& image, const std::string& hostPath)
{
    if (image.IsEmpty())
        return false;
    cairo_surface_t* s = SurfaceFromImage(image);
    std::vector<std::uint8_t> png;
    // Each chunk Cairo produces is appended to the vector passed as the closure.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    const bool encoded = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
                         cairo_surface_write_to_png_stream(s, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    // When encoding fails, no write is attempted, so any existing file at the path is left alone.
    return encoded && WriteFileAtomically(hostPath, png.data(), png.size());
}

} // namespace QXGdi
