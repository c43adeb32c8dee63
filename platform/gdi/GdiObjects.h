#pragma once
// The drawing objects behind the GDI handles, and the table that maps handles to them.
// A handle is an id that is never reused, so a stale handle is recognised, never misread.
// Objects are shared: a device context keeps what it has selected alive even after the
// handle was deleted, as deleting a selected object must not pull pixels from under it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GdiTypes.h"
#include "Image.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _cairo_surface cairo_surface_t;

namespace QXGdi {

enum class ObjectKind { Font, Bitmap, Brush, Pen, ImageList, DC };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ObjectKind Kind() const { return m_kind; }
    std::uintptr_t Handle() const { return m_handle; }
    bool IsStock() const { return m_stock; }

private:
    friend class ObjectTable;
    ObjectKind m_kind;
    std::uintptr_t m_handle = 0;
    bool m_stock = false;
};

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTW& lf);
    ~FontObject() override;

    const LOGFONTW& LogFont() const { return m_lf; }
    bool IsValid() const { return m_font != nullptr; }
    cairo_scaled_font_t* Scaled() const { return m_font; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int Height() const { return m_ascent + m_descent; }
    // Advance width of the text in pixels.
    int Measure(const std::wstring& text) const;
    TEXTMETRICW Metrics() const;

private:
    LOGFONTW m_lf;
    cairo_scaled_font_t* m_font = nullptr;
    int m_ascent = 0;
    int m_descent = 0;
};

// A colour bitmap held as a Cairo image surface (one 32-bit word per pixel, 0x00RRGGBB).
class BitmapObject : public GdiObject {
public:
    BitmapObject(int width, int height, std::uint32_t fill = 0x00000000);
    explicit BitmapObject(const Image& image);
    ~BitmapObject() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_surface_t* Surface() const { return m_surface; }
    bool IsValid() const { return m_surface != nullptr; }
    Image ToImage() const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface = nullptr;
};

class BrushObject : public GdiObject {
public:
    BrushObject(COLORREF c, bool isHollow) : GdiObject(ObjectKind::Brush), colour(c), hollow(isHollow) {}
    COLORREF colour;
    bool hollow;
};

class PenObject : public GdiObject {
public:
    PenObject(int penStyle, int penWidth, COLORREF c)
        : GdiObject(ObjectKind::Pen), style(penStyle), width(penWidth < 1 ? 1 : penWidth), colour(c) {}
    int style;
    int width;
    COLORREF colour;
};

class ImageListObject : public GdiObject {
public:
    ImageListObject(int w, int h, UINT f) : GdiObject(ObjectKind::ImageList), cx(w), cy(h), flags(f) {}
    struct Entry {
        Image image;
        std::vector<bool> transparent; // per pixel; empty when the list has no mask
    };
    int cx;
    int cy;
    UINT flags;
    std::vector<Entry> images;
};

class ObjectTable {
public:
    static ObjectTable& Instance();

    std::uintptr_t Add(std::shared_ptr<GdiObject> object, bool stock = false);
    std::shared_ptr<GdiObject> Find(std::uintptr_t handle) const;
    template <class T> std::shared_ptr<T> FindAs(std::uintptr_t handle, ObjectKind kind) const
    {
        auto object = Find(handle);
        return object && object->Kind() == kind ? std::static_pointer_cast<T>(object) : nullptr;
    }
    // False for unknown and stock handles (stock objects are never deleted).
    bool Remove(std::uintptr_t handle);
    // Live objects other than stock ones.
    std::size_t Count() const;

private:
    std::map<std::uintptr_t, std::shared_ptr<GdiObject>> m_objects;
    std::uintptr_t m_next = 0x100;
};

std::string WideToUtf8(const std::wstring& text);

// Handle <-> id conversions.
template <class H> H ToHandle(std::uintptr_t id) { return reinterpret_cast<H>(id); }
template <class H> std::uintptr_t FromHandle(H h) { return reinterpret_cast<std::uintptr_t>(h); }

} // namespace QXGdi
