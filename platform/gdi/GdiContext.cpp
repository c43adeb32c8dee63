// Device contexts, drawing objects and their selection.

#include <climits>
#include <cstring>
#include <utility>

#include "DeviceContext.h"
#include "Gdi.h"
#include "GdiLock.h"

using namespace QXGdi;

namespace {

// A fresh context clips to 0..kNoLimit on both axes, so a context made without an area is not
// limited by its clip in practice.
constexpr LONG kNoLimit = 1 << 28;
// The system font: the bundled face at a cell height of 16 pixels.
constexpr LONG kSystemFontHeight = 16;

// Shorthand for the single process-wide table that every handle made in this file is registered
// in.
ObjectTable& Table() { return ObjectTable::Instance(); }

// Builds the stock object for one stock index; the colours are 0x00RRGGBB values. Any index
// without a case yields null, so StockHandle answers 0 and tries again on the next call.
std::shared_ptr<GdiObject> MakeStock(int which)
{
    switch (which) {
    case WHITE_BRUSH: return std::make_shared<BrushObject>(0xFFFFFF, false);
    case LTGRAY_BRUSH: return std::make_shared<BrushObject>(0xC0C0C0, false);
    case GRAY_BRUSH: return std::make_shared<BrushObject>(0x808080, false);
    case DKGRAY_BRUSH: return std::make_shared<BrushObject>(0x404040, false);
    case BLACK_BRUSH: return std::make_shared<BrushObject>(0x000000, false);
    case NULL_BRUSH: return std::make_shared<BrushObject>(0x000000, true);
    case WHITE_PEN: return std::make_shared<PenObject>(PS_SOLID, 1, 0xFFFFFF);
    case BLACK_PEN: return std::make_shared<PenObject>(PS_SOLID, 1, 0x000000);
    case NULL_PEN: return std::make_shared<PenObject>(PS_NULL, 1, 0x000000);
    // FontObject reads a positive lfHeight as a cell height, not an em size.
    case SYSTEM_FONT: {
        LOGFONTW lf;
        lf.lfHeight = kSystemFontHeight;
        return std::make_shared<FontObject>(lf);
    }
    default: return nullptr;
    }
}

// Stock objects are made on first use and live for the program.
constexpr int kStockCount = SYSTEM_FONT + 1;
constexpr int kStockDefaultBitmap = kStockCount; // a memory context's 1 x 1 bitmap
// One slot per stock index plus one for the default bitmap; zero means the object has not been
// made yet.
std::uintptr_t g_stock[kStockCount + 1] = {};

// Answers a stock handle and creates the object on first request, registering it with the stock
// flag so that Remove refuses it and Count skips it. Index kStockCount gives the 1 x 1 bitmap. The
// lock makes check-and-create one step, so two threads never make the same stock object twice.
std::uintptr_t StockHandle(int which)
{
    GdiLock lock;
    if (which < 0 || which > kStockCount)
        return 0;
    if (!g_stock[which]) {
        std::shared_ptr<GdiObject> object =
            which == kStockDefaultBitmap ? std::make_shared<BitmapObject>(1, 1) : MakeStock(which);
        if (!object)
            return 0;
        g_stock[which] = Table().Add(object, true);
    }
    return g_stock[which];
}

// Resolves a stock index to its typed object through FindAs, passing the kind expected.
template <class T> std::shared_ptr<T> Stock(int which, ObjectKind kind)
{
    return Table().FindAs<T>(StockHandle(which), kind);
}

// Every new context starts with the system font, white brush, black pen and the 0..kNoLimit clip.
// Only memory contexts get a bitmap, the stock 1 x 1 one; screen contexts keep an empty bitmap
// slot.
DcState DefaultState(bool memory)
{
    DcState st;
    st.font = Stock<FontObject>(SYSTEM_FONT, ObjectKind::Font);
    st.brush = Stock<BrushObject>(WHITE_BRUSH, ObjectKind::Brush);
    st.pen = Stock<PenObject>(BLACK_PEN, ObjectKind::Pen);
    if (memory)
        st.bitmap = Stock<BitmapObject>(kStockDefaultBitmap, ObjectKind::Bitmap);
    st.clip = RECT{0, 0, kNoLimit, kNoLimit};
    return st;
}

// With an area, the origin moves to the area's top-left and the clip becomes the area cut by the
// clip, or the area alone. Example: area (100, 50, 300, 150) with clip (0, 0, 200, 200) gives
// origin (100, 50) and clip (100, 50, 200, 150).
HDC NewDC(bool memory, const RECT* area, const RECT* clip)
{
    auto dc = std::make_shared<DeviceContext>(memory);
    dc->State() = DefaultState(memory);
    if (area) {
        dc->State().origin = POINT{area->left, area->top};
        dc->State().clip = Intersect(*area, clip ? *clip : *area);
    }
    return ToHandle<HDC>(Table().Add(dc));
}

// Puts an object into a state slot and answers the handle that was there before, or null if the
// slot was empty. The cast is unchecked, so SelectObject calls this only after switching on the
// object's kind.
template <class T> HGDIOBJ Swap(std::shared_ptr<T>& slot, const std::shared_ptr<GdiObject>& object)
{
    HGDIOBJ previous = slot ? ToHandle<HGDIOBJ>(slot->Handle()) : nullptr;
    slot = std::static_pointer_cast<T>(object);
    return previous;
}

// A value of a context's state: set (answering the old one) or read; failure for a bad handle.
template <class T> T SetField(HDC hdc, T DcState::*field, T value, T failure)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    // std::exchange stores the new value and yields the old one, which is why the setters answer
    // the previous value.
    return dc ? std::exchange(dc->State().*field, value) : failure;
}

template <class T> T GetField(HDC hdc, T DcState::*field, T failure)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    return dc ? dc->State().*field : failure;
}

} // namespace

// A screen context limited to area, with its origin at the area's top-left.
HDC QXGdi::CreateScreenDC(const RECT& area, const RECT& clip) { return NewDC(false, &area, &clip); }

HDC QXGdi::CreateScreenDC() { return NewDC(false, nullptr, nullptr); }

// Counts only non-stock entries, so device contexts are included but stock objects made on demand
// are not.
std::size_t QXGdi::GetHandleCount() { return Table().Count(); }

// A null hdc is accepted, and any other value must be a live context. Nothing is copied from hdc:
// the new memory context starts from the default state with the 1 x 1 stock bitmap.
HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !FindDC(hdc))
        return nullptr;
    return NewDC(true, nullptr, nullptr);
}

BOOL DeleteDC(HDC hdc)
{
    GdiLock lock;
    // FindDC confirms the handle is a context, so DeleteDC cannot remove fonts, brushes or other
    // objects.
    return FindDC(hdc) && Table().Remove(FromHandle(hdc)) ? TRUE : FALSE;
}

// Pushes a copy of the whole state, including the shared pointers to the selected objects, and
// answers the new depth, so the first save returns 1.
int SaveDC(HDC hdc)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    dc->Saved().push_back(dc->State());
    return static_cast<int>(dc->Saved().size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    const int depth = static_cast<int>(dc->Saved().size());
    // Negative values count back from the top of the stack: with three saves, -1 picks 3 and -3
    // picks 1.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth)
        return FALSE;
    // The chosen level becomes the current state, and it and every level above it are dropped:
    // restoring 2 of 3 leaves one saved state.
    dc->State() = dc->Saved()[static_cast<std::size_t>(target - 1)];
    dc->Saved().resize(static_cast<std::size_t>(target - 1));
    return TRUE;
}

// A bitmap can be selected only into a memory context; a screen context answers null and keeps its
// state. Any other kind, such as a context, is refused with null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    auto object = Table().Find(FromHandle(handle));
    if (!dc || !object)
        return nullptr;
    DcState& st = dc->State();
    switch (object->Kind()) {
    case ObjectKind::Font: return Swap(st.font, object);
    case ObjectKind::Brush: return Swap(st.brush, object);
    case ObjectKind::Pen: return Swap(st.pen, object);
    case ObjectKind::Bitmap:
        if (!dc->IsMemory())
            return nullptr;
        return Swap(st.bitmap, object);
    default: return nullptr;
    }
}

// type takes the OBJ_ constants. An unknown type or an empty slot, such as a screen context's
// bitmap, gives null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    const DcState& st = dc->State();
    const GdiObject* object = nullptr;
    switch (type) {
    case OBJ_FONT: object = st.font.get(); break;
    case OBJ_BRUSH: object = st.brush.get(); break;
    case OBJ_PEN: object = st.pen.get(); break;
    case OBJ_BITMAP: object = st.bitmap.get(); break;
    default: break;
    }
    return object ? ToHandle<HGDIOBJ>(object->Handle()) : nullptr;
}

// Contexts must go through DeleteDC. A stock object reports success but stays in the table.
// Removing a selected object drops its handle, but a context holding it keeps the object alive
// through its shared pointer.
BOOL DeleteObject(HGDIOBJ handle)
{
    GdiLock lock;
    auto object = Table().Find(FromHandle(handle));
    if (!object || object->Kind() == ObjectKind::DC)
        return FALSE;
    if (!object->IsStock())
        Table().Remove(FromHandle(handle));
    return TRUE;
}

HGDIOBJ GetStockObject(int which)
{
    // The default bitmap's index equals kStockCount and falls outside this range, so callers
    // cannot fetch it here.
    return which >= 0 && which < kStockCount ? ToHandle<HGDIOBJ>(StockHandle(which)) : nullptr;
}

int GetObjectW(HGDIOBJ handle, int bytes, void* out)
{
    GdiLock lock;
    auto object = Table().Find(FromHandle(handle));
    if (!object)
        return 0;
    // With no output buffer this answers the size needed; with a buffer smaller than that it
    // answers 0; otherwise it copies the value and answers its size.
    auto give = [&](const auto& value) {
        const int size = static_cast<int>(sizeof(value));
        if (!out)
            return size;
        if (bytes < size)
            return 0;
        std::memcpy(out, &value, sizeof(value));
        return size;
    };
    switch (object->Kind()) {
    case ObjectKind::Bitmap: {
        auto bm = std::static_pointer_cast<BitmapObject>(object);
        BITMAP info;
        info.bmWidth = bm->Width();
        info.bmHeight = bm->Height();
        // Rows are reported as four bytes per pixel with no padding, so a bitmap 10 pixels wide
        // gives 40.
        info.bmWidthBytes = bm->Width() * 4;
        info.bmBitsPixel = 32;
        return give(info);
    }
    case ObjectKind::Font: return give(std::static_pointer_cast<FontObject>(object)->LogFont());
    case ObjectKind::Pen: {
        auto pen = std::static_pointer_cast<PenObject>(object);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(pen->style);
        lp.lopnWidth.x = pen->width;
        lp.lopnColor = pen->colour;
        return give(lp);
    }
    case ObjectKind::Brush: {
        auto brush = std::static_pointer_cast<BrushObject>(object);
        LOGBRUSH lb;
        // A hollow brush reports style 1, and every other brush reports 0.
        lb.lbStyle = brush->hollow ? 1u : 0u;
        lb.lbColor = brush->colour;
        return give(lb);
    }
    default: return 0;
    }
}

// Only the origin changes; the clip stays where it is on the surface.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->State().origin;
    dc->State().origin = POINT{x, y};
    return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    // The rectangle is moved into surface coordinates first, because the stored clip is kept in
    // surface coordinates; intersecting means the clip can only shrink.
    RECT r{dc->ToSurfaceX(left), dc->ToSurfaceY(top), dc->ToSurfaceX(right), dc->ToSurfaceY(bottom)};
    dc->State().clip = Intersect(dc->State().clip, r);
    return IsEmptyRect(dc->State().clip) ? 1 /* NULLREGION */ : 2 /* SIMPLEREGION */;
}

int GetClipBox(HDC hdc, RECT* rect)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc || !rect)
        return 0;
    const RECT c = dc->EffectiveClip();
    const POINT o = dc->State().origin;
    *rect = RECT{c.left - o.x, c.top - o.y, c.right - o.x, c.bottom - o.y};
    return IsEmptyRect(c) ? 1 : 2;
}

// Colours are stored with the top byte cleared, and a bad handle answers CLR_INVALID.
COLORREF SetTextColor(HDC hdc, COLORREF colour) { return SetField(hdc, &DcState::textColour, colour & 0xFFFFFF, CLR_INVALID); }

COLORREF GetTextColor(HDC hdc) { return GetField(hdc, &DcState::textColour, CLR_INVALID); }

COLORREF SetBkColor(HDC hdc, COLORREF colour) { return SetField(hdc, &DcState::bkColour, colour & 0xFFFFFF, CLR_INVALID); }

COLORREF GetBkColor(HDC hdc) { return GetField(hdc, &DcState::bkColour, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    // Any mode other than TRANSPARENT or OPAQUE is refused with 0 and changes nothing.
    return mode == TRANSPARENT || mode == OPAQUE ? SetField(hdc, &DcState::bkMode, mode, 0) : 0;
}

int GetBkMode(HDC hdc) { return GetField(hdc, &DcState::bkMode, 0); }

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return ToHandle<HBRUSH>(Table().Add(std::make_shared<BrushObject>(colour & 0xFFFFFF, false)));
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    return ToHandle<HPEN>(Table().Add(std::make_shared<PenObject>(style, width, colour & 0xFFFFFF)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    auto object = std::make_shared<FontObject>(*font);
    if (!object->IsValid())
        return nullptr;
    return ToHandle<HFONT>(Table().Add(object));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // Each side must lie in 1..16384 and hdc must be a live context, though the bitmap takes
    // nothing else from it.
    if (!FindDC(hdc) || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>(width, height);
    if (!bitmap->IsValid())
        return nullptr;
    return ToHandle<HBITMAP>(Table().Add(bitmap));
}
