/*
 * Implements the drawing objects on top of Cairo, the process-wide table that turns them into
 * integer handles, and the recursive mutex behind GdiLock. Fonts wrap a Cairo scaled font sized
 * from the requested height, and bitmaps wrap an RGB24 image surface that is either filled with
 * one colour or built from an Image. Add stamps each object with a fresh handle and its stock
 * flag; Find, Remove and Count work on that map, with Remove refusing stock entries and Count
 * skipping them. The mutex is recursive because locked code calls other locked code, such as
 * Metrics calling Measure.
 */
#include "GdiObjects.h"

#include <cairo.h>
#include <cmath>
#include <cstring>

#include "FontEngine.h"
#include "GdiLock.h"
#include "SurfaceImage.h"

namespace QXGdi {

std::recursive_mutex& GdiMutex()
{
    // A function-local static is initialised once, thread-safely, on the first call.
    static std::recursive_mutex mutex;
    return mutex;
}

namespace {

// Height used when a font asks for none (0), as a cell height.
constexpr double kDefaultCellHeight = 16.0;

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // Each wchar_t is encoded as a single code point; surrogate values and anything above 0x10FFFF
    // become U+FFFD. Example: U+00E9 gives the bytes 0xC3 0xA9.
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::string WideToUtf8(const std::wstring& text) { return ToUtf8(text); }

FontObject::FontObject(const LOGFONTW& lf) : GdiObject(ObjectKind::Font), m_lf(lf)
{
    FontEngine& engine = FontEngine::Instance();
    // Weights of FW_SEMIBOLD or above take the bold face; without a face, the object keeps no
    // scaled font.
    cairo_font_face_t* face = engine.GetFace(lf.lfWeight >= FW_SEMIBOLD);
    if (!face)
        return;
    // Negative heights give the character (em) height, positive ones the cell height.
    double em = 0;
    // Example: -12 gives an em of 12, while 0 uses the 16-pixel cell height divided by
    // GetCellPerEm().
    if (lf.lfHeight < 0)
        em = -static_cast<double>(lf.lfHeight);
    else
        em = (lf.lfHeight > 0 ? lf.lfHeight : kDefaultCellHeight) / engine.GetCellPerEm();
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, em, em);
    cairo_matrix_init_identity(&ctm);
    m_font = cairo_scaled_font_create(face, &fontMatrix, &ctm, engine.GetOptions());
    // On failure m_font is left null, so Measure answers 0 for any text.
    if (cairo_scaled_font_status(m_font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(m_font);
        m_font = nullptr;
        return;
    }
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(m_font, &fe);
    // Rounded up, with a small tolerance so that floating-point noise just above a whole number
    // does not add a pixel.
    m_ascent = static_cast<int>(std::ceil(fe.ascent - 1e-6));
    m_descent = static_cast<int>(std::ceil(fe.descent - 1e-6));
}

FontObject::~FontObject()
{
    if (m_font)
        cairo_scaled_font_destroy(m_font);
}

int FontObject::Measure(const std::wstring& text) const
{
    if (!m_font || text.empty())
        return 0;
    // The scaled font is shared, so measuring runs under the common lock.
    GdiLock lock;
    cairo_text_extents_t te;
    const std::string utf8 = ToUtf8(text);
    cairo_scaled_font_text_extents(m_font, utf8.c_str(), &te);
    // The width is the horizontal advance of the whole string, rounded to the nearest pixel.
    return static_cast<int>(std::lround(te.x_advance));
}

TEXTMETRICW FontObject::Metrics() const
{
    TEXTMETRICW tm;
    tm.tmAscent = m_ascent;
    tm.tmDescent = m_descent;
    tm.tmHeight = Height();
    tm.tmWeight = m_lf.lfWeight;
    if (m_font) {
        cairo_font_extents_t fe;
        cairo_scaled_font_extents(m_font, &fe);
        tm.tmMaxCharWidth = static_cast<LONG>(std::lround(fe.max_x_advance));
        // Divides the alphabet's width by 26 and rounds to the nearest: 156 pixels give 6.
        tm.tmAveCharWidth = (Measure(L"abcdefghijklmnopqrstuvwxyz") + 13) / 26;
        tm.tmExternalLeading = 0;
        cairo_matrix_t m;
        cairo_scaled_font_get_font_matrix(m_font, &m);
        // Internal leading is the cell height minus the em size taken from the font matrix, and
        // never goes below 0.
        tm.tmInternalLeading = std::max<LONG>(0, Height() - static_cast<LONG>(std::lround(m.yy)));
    }
    return tm;
}

BitmapObject::BitmapObject(int width, int height, std::uint32_t fill)
    : GdiObject(ObjectKind::Bitmap), m_width(width), m_height(height)
{
    if (width <= 0 || height <= 0)
        return;
    // RGB24 uses one 32-bit word per pixel with the top byte unused. Rows are reached through the
    // stride, which may be larger than width * 4.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = fill;
    }
    // Tells Cairo the pixels were written to directly.
    cairo_surface_mark_dirty(m_surface);
}

BitmapObject::BitmapObject(const Image& image) : GdiObject(ObjectKind::Bitmap), m_width(image.width), m_height(image.height)
{
    if (image.IsEmpty())
        return;
    m_surface = SurfaceFromImage(image);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
}

BitmapObject::~BitmapObject()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Image BitmapObject::ToImage() const { return ImageFromSurface(m_surface); }

ObjectTable& ObjectTable::Instance()
{
    // Allocated once and never deleted, so the table stays usable while the program exits.
    static ObjectTable* table = new ObjectTable();
    return *table;
}

std::uintptr_t ObjectTable::Add(std::shared_ptr<GdiObject> object, bool stock)
{
    // A null object answers 0 without using up a handle.
    if (!object)
        return 0;
    GdiLock lock;
    // Handles come from a counter that only increases, so a removed handle is not given out again.
    const std::uintptr_t handle = m_next++;
    object->m_handle = handle;
    object->m_stock = stock;
    m_objects[handle] = std::move(object);
    return handle;
}

std::shared_ptr<GdiObject> ObjectTable::Find(std::uintptr_t handle) const
{
    GdiLock lock;
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
}

std::size_t ObjectTable::Count() const
{
    GdiLock lock;
    std::size_t n = 0;
    for (const auto& entry : m_objects)
        n += entry.second->m_stock ? 0 : 1;
    return n;
}

bool ObjectTable::Remove(std::uintptr_t handle)
{
    GdiLock lock;
    auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second->m_stock)
        return false;
    m_objects.erase(it);
    return true;
}

} // namespace QXGdi
