/*
 * Gives device contexts their drawing surface and clip, and raw pixel access to a Cairo image
 * surface. PixelAccess flushes the surface before exposing its memory and marks it dirty when
 * destroyed, so direct pixel writes and Cairo drawing see each other's changes. A memory context
 * draws into its selected bitmap and every other context into the shared framebuffer.
 */
#include "DeviceContext.h"

#include <algorithm>
#include <cairo.h>

#include "Framebuffer.h"

namespace QXGdi {

PixelAccess::PixelAccess(cairo_surface_t* surface) : m_surface(surface)
{
    // A null or failed surface leaves m_data null, so IsValid is false and the destructor marks
    // nothing dirty.
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_flush(surface);
    m_data = cairo_image_surface_get_data(surface);
    m_stride = cairo_image_surface_get_stride(surface);
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
}

PixelAccess::~PixelAccess()
{
    if (m_data)
        cairo_surface_mark_dirty(m_surface);
}

DeviceContext::DeviceContext(bool memory) : GdiObject(ObjectKind::DC), m_memory(memory) {}

cairo_surface_t* DeviceContext::Target() const
{
    if (m_memory)
        return m_state.bitmap ? m_state.bitmap->Surface() : nullptr;
    return Framebuffer::Instance().Surface();
}

RECT DeviceContext::EffectiveClip() const
{
    cairo_surface_t* target = Target();
    if (!target)
        return RECT{};
    RECT bounds{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    return Intersect(m_state.clip, bounds);
}

std::shared_ptr<DeviceContext> FindDC(HDC hdc)
{
    return ObjectTable::Instance().FindAs<DeviceContext>(FromHandle(hdc), ObjectKind::DC);
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Disjoint rectangles give a negative size, e.g. {0,0,10,10} and {20,0,30,10} give left 20,
    // right 10; that becomes the all-zero rectangle.
    if (IsEmptyRect(r))
        return RECT{};
    return r;
}

} // namespace QXGdi
