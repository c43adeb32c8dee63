#include "Framebuffer.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "GdiLock.h"

namespace QXGdi {

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

cairo_surface_t* SurfaceFromImage(const Image& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        return s;
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)],
                    static_cast<std::size_t>(image.width) * 4);
    cairo_surface_mark_dirty(s);
    return s;
}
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
    Image image(m_width, m_height, 0);
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m_width; ++x)
            image.Set(x, y, row[x] & 0x00FFFFFF);
    }
    return image;
}

bool Framebuffer::SavePng(const std::string& hostPath) const { return SaveImagePng(ToImage(), hostPath); }

bool SaveImagePng(const Image& image, const std::string& hostPath)
{
    if (image.IsEmpty())
        return false;
    cairo_surface_t* s = SurfaceFromImage(image);
    const std::string temp = hostPath + ".tmp" + std::to_string(::getpid());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, temp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, hostPath, ec);
        ok = !ec;
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    return ok;
}

} // namespace QXGdi
