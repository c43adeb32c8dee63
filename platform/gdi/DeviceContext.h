#pragma once
// A device context: where it draws (the framebuffer or the bitmap selected into a memory
// context), its origin and clip, the selected objects and colours, and its saved states.

#include <memory>
#include <vector>

#include "GdiObjects.h"

namespace QXGdi {

struct DcState {
    std::shared_ptr<FontObject> font;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BitmapObject> bitmap; // memory contexts only
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position;
    POINT origin;  // surface pixel of logical 0,0
    RECT clip;     // surface pixels
};

// Direct access to the pixels of a surface, flushed before and marked dirty after.
class PixelAccess {
public:
    explicit PixelAccess(cairo_surface_t* surface);
    ~PixelAccess();
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;
    bool IsValid() const { return m_data != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride); }

private:
    cairo_surface_t* m_surface;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

class DeviceContext : public GdiObject {
public:
    explicit DeviceContext(bool memory);

    bool IsMemory() const { return m_memory; }
    DcState& State() { return m_state; }
    std::vector<DcState>& Saved() { return m_saved; }

    // The surface drawn into (null for a memory context without a bitmap of its own).
    cairo_surface_t* Target() const;
    // The clip in surface pixels, cut to the surface; empty when nothing can be drawn.
    RECT EffectiveClip() const;
    // Logical -> surface pixels.
    int ToSurfaceX(int x) const { return x + m_state.origin.x; }
    int ToSurfaceY(int y) const { return y + m_state.origin.y; }

private:
    bool m_memory;
    DcState m_state;
    std::vector<DcState> m_saved;
};

std::shared_ptr<DeviceContext> FindDC(HDC hdc);

// Rectangle helpers on surface pixels.
RECT Intersect(const RECT& a, const RECT& b);
inline bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace QXGdi
