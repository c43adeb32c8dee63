// Fills, lines, text and blits. Shapes and copies are written pixel by pixel so that they are
// exact; text goes through Cairo with the bundled font.

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <vector>

#include "DeviceContext.h"
#include "Framebuffer.h"
#include "Gdi.h"
#include "GdiLock.h"
#include "TextLayout.h"

using namespace QXGdi;

namespace {

// Fills a rectangle given in surface pixels, within the clip.
void FillSurfaceRect(DeviceContext& dc, RECT r, std::uint32_t rgb)
{
    // r is in surface pixels with exclusive right and bottom edges; clipping it first keeps the
    // fill inside the context's effective clip.
    r = Intersect(r, dc.EffectiveClip());
    if (IsEmptyRect(r))
        return;
    PixelAccess px(dc.Target());
    if (!px.IsValid())
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(px.Row(y) + r.left, px.Row(y) + r.right, rgb);
}

// The pixel of a logical point when it lies inside the clip, else null.
std::uint32_t* ClippedPixel(const DeviceContext& dc, const PixelAccess& px, int x, int y)
{
    // Converts through the context's origin and tests the half-open clip, so a point on the clip's
    // right or bottom edge counts as outside.
    const int sx = dc.ToSurfaceX(x), sy = dc.ToSurfaceY(y);
    const RECT clip = dc.EffectiveClip();
    if (!px.IsValid() || sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom)
        return nullptr;
    return px.Row(sy) + sx;
}

RECT ToSurface(const DeviceContext& dc, const RECT& r)
{
    return RECT{dc.ToSurfaceX(r.left), dc.ToSurfaceY(r.top), dc.ToSurfaceX(r.right), dc.ToSurfaceY(r.bottom)};
}

// Sets the pen's square of pixels at a logical point.
void PlotPen(DeviceContext& dc, PixelAccess& px, const RECT& clip, int x, int y, int width, std::uint32_t rgb)
{
    // The pen is a square, width pixels on a side, around the point. (width - 1) / 2 centres odd
    // widths, while even widths reach one pixel further right and down: width 3 covers sx - 1..sx
    // + 1, and width 4 covers sx - 1..sx + 2. Both loop bounds are cut to the clip.
    const int x0 = dc.ToSurfaceX(x) - (width - 1) / 2;
    const int y0 = dc.ToSurfaceY(y) - (width - 1) / 2;
    for (int yy = std::max<int>(y0, clip.top); yy < std::min<int>(y0 + width, clip.bottom); ++yy)
        for (int xx = std::max<int>(x0, clip.left); xx < std::min<int>(x0 + width, clip.right); ++xx)
            px.Row(yy)[xx] = rgb;
}

// A line from (x0, y0) up to but not including (x1, y1); a line to the same point sets that
// one point, so that a single-sample trace still shows a dot.
void DrawLine(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    const auto& pen = dc.State().pen;
    if (!pen || pen->style == PS_NULL)
        return;
    const RECT clip = dc.EffectiveClip();
    if (IsEmptyRect(clip))
        return;
    PixelAccess px(dc.Target());
    if (!px.IsValid())
        return;
    const std::uint32_t rgb = ColorRefToRgb(pen->colour);
    if (x0 == x1 && y0 == y1) {
        PlotPen(dc, px, clip, x0, y0, pen->width, rgb);
        return;
    }
    // An integer Bresenham walk. The differences are taken in long so that endpoints far apart do
    // not overflow int.
    const long dx = std::labs(static_cast<long>(x1) - x0), sx = x0 < x1 ? 1 : -1;
    const long dy = -std::labs(static_cast<long>(y1) - y0), sy = y0 < y1 ? 1 : -1;
    // err tracks the combined error, and each step moves in x, y or both. Example (0, 0) to (3,
    // 1): dx 3, dy -1, err 2, plotting (0, 0), (1, 0), (2, 1) and stopping on (3, 1) without
    // plotting it.
    long err = dx + dy;
    int x = x0, y = y0;
    // The loop ends on reaching the end point, which is why that point is not drawn; as a result,
    // joined segments do not draw their shared point twice.
    while (x != x1 || y != y1) {
        PlotPen(dc, px, clip, x, y, pen->width, rgb);
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Draws the laid-out lines from firstTop downward, one font height apart. All of them go through
// one Cairo context clipped to the effective clip and, unless DT_NOCLIP is set, also to the box.
void PaintLines(DeviceContext& dc, const TextLayout& layout, const RECT& box, UINT format, int firstTop)
{
    const auto& font = dc.State().font;
    cairo_surface_t* target = dc.Target();
    if (!font || !font->IsValid() || !target)
        return;
    RECT clip = dc.EffectiveClip();
    if (!(format & DT_NOCLIP))
        clip = Intersect(clip, ToSurface(dc, box));
    if (IsEmptyRect(clip))
        return;

    cairo_t* cr = cairo_create(target);
    // Cairo's own clip keeps glyphs, backgrounds and underlines inside the computed rectangle.
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_set_scaled_font(cr, font->Scaled());
    const std::uint32_t text = ColorRefToRgb(dc.State().textColour);
    const std::uint32_t bk = ColorRefToRgb(dc.State().bkColour);
    int top = firstTop;
    for (const TextLine& line : layout.lines) {
        int left = box.left;
        if (format & DT_CENTER)
            left = box.left + (box.right - box.left - line.width) / 2;
        else if (format & DT_RIGHT)
            left = box.right - line.width;
        const int sx = dc.ToSurfaceX(left);
        const int sy = dc.ToSurfaceY(top);
        // An opaque background is painted before the text as a block one line wide and one font
        // height tall, with antialiasing off so its edges fall on whole pixels.
        if (dc.State().bkMode == OPAQUE && line.width > 0) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            // Splits 0x00RRGGBB into the 0..1 channel values that Cairo takes.
            cairo_set_source_rgb(cr, ((bk >> 16) & 0xFF) / 255.0, ((bk >> 8) & 0xFF) / 255.0, (bk & 0xFF) / 255.0);
            cairo_rectangle(cr, sx, sy, line.width, font->Height());
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, ((text >> 16) & 0xFF) / 255.0, ((text >> 8) & 0xFF) / 255.0, (text & 0xFF) / 255.0);
        if (!line.text.empty()) {
            // Cairo places text by its baseline, so the line's top is moved down by the ascent.
            cairo_move_to(cr, sx, sy + font->Ascent());
            cairo_show_text(cr, WideToUtf8(line.text).c_str());
        }
        // underline is the index of the character to mark, or negative for none. Its x offset is
        // the width of the text before it and its width is that character's own, drawn one pixel
        // tall and one pixel under the baseline.
        if (line.underline >= 0) {
            const int ux = font->Measure(line.text.substr(0, static_cast<std::size_t>(line.underline)));
            const int uw = font->Measure(line.text.substr(static_cast<std::size_t>(line.underline), 1));
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_rectangle(cr, sx + ux, sy + font->Ascent() + 1, uw, 1);
            cairo_fill(cr);
        }
        top += font->Height();
    }
    cairo_destroy(cr);
}

// Copies (stretching by nearest pixel) from one context to another; key: source colour
// (0x00RRGGBB) left out, or -1 for none.
BOOL Blit(HDC dstDC, int x, int y, int w, int h, HDC srcDC, int sx, int sy, int sw, int sh, long long key)
{
    // Both contexts must be live and all four sizes positive; otherwise the call answers FALSE and
    // draws nothing.
    GdiLock lock;
    auto dst = FindDC(dstDC);
    auto src = FindDC(srcDC);
    if (!dst || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    cairo_surface_t* srcSurface = src->Target();
    cairo_surface_t* dstSurface = dst->Target();
    if (!srcSurface || !dstSurface)
        return FALSE;
    const RECT srcClip = src->EffectiveClip();
    // Copy the source area out first: source and target may be one surface.
    std::vector<std::uint32_t> from(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    // present marks the source pixels that lie inside the source clip; the rest are never copied,
    // so the target keeps its own pixels there.
    std::vector<bool> present(from.size(), false);
    {
        PixelAccess px(srcSurface);
        if (!px.IsValid())
            return FALSE;
        // Reads through the source context's origin. Pixels are stored without their top byte so
        // they can be compared with a 0x00RRGGBB key.
        for (int j = 0; j < sh; ++j) {
            const int yy = src->ToSurfaceY(sy + j);
            for (int i = 0; i < sw; ++i) {
                const int xx = src->ToSurfaceX(sx + i);
                if (xx < srcClip.left || xx >= srcClip.right || yy < srcClip.top || yy >= srcClip.bottom)
                    continue;
                const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(i);
                from[k] = px.Row(yy)[xx] & 0x00FFFFFF;
                present[k] = true;
            }
        }
    }
    // Target rows and columns outside the target's clip are skipped before any lookup.
    const RECT clip = dst->EffectiveClip();
    PixelAccess px(dstSurface);
    if (!px.IsValid())
        return FALSE;
    for (int j = 0; j < h; ++j) {
        const int yy = dst->ToSurfaceY(y + j);
        if (yy < clip.top || yy >= clip.bottom)
            continue;
        // Nearest-pixel scaling picks source row j * sh / h, computed in long long so the product
        // cannot overflow. Example h 4, sh 2: target rows 0 and 1 read source row 0, and rows 2
        // and 3 read source row 1. Shrinking works the same way and skips source rows.
        const int fj = static_cast<int>(static_cast<long long>(j) * sh / h);
        for (int i = 0; i < w; ++i) {
            const int xx = dst->ToSurfaceX(x + i);
            if (xx < clip.left || xx >= clip.right)
                continue;
            const int fi = static_cast<int>(static_cast<long long>(i) * sw / w);
            const std::size_t k = static_cast<std::size_t>(fj) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(fi);
            // Skips source pixels that were outside the source clip, and, when the key is 0 or
            // more, any pixel equal to the key.
            if (!present[k] || (key >= 0 && from[k] == static_cast<std::uint32_t>(key)))
                continue;
            px.Row(yy)[xx] = from[k];
        }
    }
    return TRUE;
}

} // namespace

// A hollow brush draws nothing but still answers 1; only a bad context, rectangle or brush gives
// 0.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    auto brush = ObjectTable::Instance().FindAs<BrushObject>(FromHandle(brushHandle), ObjectKind::Brush);
    if (!dc || !rect || !brush)
        return 0;
    // rect is in logical coordinates and is moved into surface coordinates before the clipped
    // fill.
    if (!brush->hollow)
        FillSurfaceRect(*dc, ToSurface(*dc, *rect), ColorRefToRgb(brush->colour));
    return 1;
}

// Draws a one-pixel border just inside rect as four clipped strips; each corner is painted twice
// in the same colour.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brushHandle)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    auto brush = ObjectTable::Instance().FindAs<BrushObject>(FromHandle(brushHandle), ObjectKind::Brush);
    if (!dc || !rect || !brush)
        return 0;
    // An empty rectangle or a hollow brush draws nothing yet still counts as success.
    if (brush->hollow || IsEmptyRect(*rect))
        return 1;
    const RECT r = ToSurface(*dc, *rect);
    const std::uint32_t rgb = ColorRefToRgb(brush->colour);
    FillSurfaceRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, rgb);
    FillSurfaceRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, rgb);
    FillSurfaceRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, rgb);
    FillSurfaceRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, rgb);
    return 1;
}

// The pen border, pw pixels thick, is drawn inside the bounds, and the brush fills only what lies
// within it. Example (0, 0, 10, 10) with a 1-pixel pen: the fill covers (1, 1, 9, 9) and the
// border takes the outer ring. With a null pen, the brush fills the whole rectangle.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    const RECT r = ToSurface(*dc, RECT{left, top, right, bottom});
    const auto& pen = dc->State().pen;
    const auto& brush = dc->State().brush;
    const int pw = (pen && pen->style != PS_NULL) ? pen->width : 0;
    if (brush && !brush->hollow)
        FillSurfaceRect(*dc, RECT{r.left + pw, r.top + pw, r.right - pw, r.bottom - pw}, ColorRefToRgb(brush->colour));
    if (pw) {
        const std::uint32_t rgb = ColorRefToRgb(pen->colour);
        FillSurfaceRect(*dc, RECT{r.left, r.top, r.right, r.top + pw}, rgb);
        FillSurfaceRect(*dc, RECT{r.left, r.bottom - pw, r.right, r.bottom}, rgb);
        FillSurfaceRect(*dc, RECT{r.left, r.top, r.left + pw, r.bottom}, rgb);
        FillSurfaceRect(*dc, RECT{r.right - pw, r.top, r.right, r.bottom}, rgb);
    }
    return TRUE;
}

// Answers FALSE for an invalid surface, or for a rectangle that is empty once converted to surface
// coordinates.
BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc || !rect)
        return FALSE;
    const RECT r = ToSurface(*dc, *rect);
    const RECT clip = dc->EffectiveClip();
    PixelAccess px(dc->Target());
    if (!px.IsValid() || IsEmptyRect(r))
        return FALSE;
    // A dotted frame drawn by inverting, so a second call removes it again.
    auto flip = [&](int x, int y) {
        // Only surface pixels whose x + y is even are flipped, which gives the dotted pattern; XOR
        // on the colour bits means a second call restores them.
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && ((x + y) & 1) == 0)
            px.Row(y)[x] ^= 0x00FFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // On a rectangle one pixel tall, the bottom row is the top row, and flipping it twice
        // would cancel out. The column test below guards the same case for width.
        if (r.bottom - 1 > r.top)
            flip(x, r.bottom - 1);
    }
    // Starts one row below the top and stops one row above the bottom, so the corners, already
    // flipped by the row loop, are not flipped back.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 > r.left)
            flip(r.right - 1, y);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->State().position;
    dc->State().position = POINT{x, y};
    return TRUE;
}

// Draws from the current position, leaving out the end point, and then moves the position there.
// Chained calls therefore form a continuous path with each joint drawn once.
BOOL LineTo(HDC hdc, int x, int y)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    const POINT from = dc->State().position;
    DrawLine(*dc, from.x, from.y, x, y);
    dc->State().position = POINT{x, y};
    return TRUE;
}

// Fewer than two points fail. Each segment leaves out its end, so the last point in the list is
// not drawn, and the current position is neither used nor changed.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    for (int i = 1; i < count; ++i)
        DrawLine(*dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    PixelAccess px(dc->Target());
    std::uint32_t* p = ClippedPixel(*dc, px, x, y);
    if (!p)
        return CLR_INVALID;
    *p = ColorRefToRgb(colour);
    // Answers the colour written, with its top byte cleared; a point outside the clip answers
    // CLR_INVALID and writes nothing.
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    PixelAccess px(dc->Target());
    const std::uint32_t* p = ClippedPixel(*dc, px, x, y);
    return p ? RgbToColorRef(*p & 0x00FFFFFF) : CLR_INVALID;
}

int DrawTextW(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc || !text || !rect)
        return 0;
    // A negative count means text is null-terminated.
    const std::wstring s = count < 0 ? std::wstring(text) : std::wstring(text, static_cast<std::size_t>(count));
    const auto& font = dc->State().font;
    if (!font || !font->IsValid())
        return 0;
    // Lines are broken against the rectangle's width and measured with the selected font.
    const TextLayout layout = LayoutText(s, format, rect->right - rect->left,
                                         [&](const std::wstring& t) { return font->Measure(t); });
    const int height = static_cast<int>(layout.lines.size()) * font->Height();
    // DT_CALCRECT only measures: right and bottom are set from the widest line and the total
    // height, and nothing is painted.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.maxWidth;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - height;
    }
    PaintLines(*dc, layout, *rect, format, top);
    // Answers the distance from the rectangle's top to the bottom of the last line.
    return (top - rect->top) + height;
}

BOOL GetTextExtentPoint32W(HDC hdc, const wchar_t* text, int count, SIZE* size)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    // count must be given here; there is no null-terminated form. The height answered is the font
    // height whatever the text.
    if (!dc || !text || !size || count < 0)
        return FALSE;
    const auto& font = dc->State().font;
    if (!font || !font->IsValid())
        return FALSE;
    size->cx = font->Measure(std::wstring(text, static_cast<std::size_t>(count)));
    size->cy = font->Height();
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc || !metrics || !dc->State().font)
        return FALSE;
    *metrics = dc->State().font->Metrics();
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count, const int*)
{
    // These are the values of the ETO_OPAQUE and ETO_CLIPPED options. The spacing array in the
    // last parameter is ignored.
    constexpr UINT kOpaque = 0x0002, kClipped = 0x0004;
    GdiLock lock;
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // The opaque fill comes before the text and font checks, so it is painted even when there is
    // no text or the font later turns out invalid.
    if (rect && (options & kOpaque))
        FillSurfaceRect(*dc, ToSurface(*dc, *rect), ColorRefToRgb(dc->State().bkColour));
    if (!text || !count)
        return TRUE;
    // Without clipping, the box reaches 1 << 20 pixels right and down so it never limits the text;
    // with the clipped option it is cut to rect.
    RECT box{x, y, x + (1 << 20), y + (1 << 20)};
    if (rect && (options & kClipped))
        box = Intersect(box, *rect);
    // DT_NOCLIP is added unless the clipped option is given, so in that case PaintLines clips only
    // to the context's clip.
    const UINT format = DT_NOPREFIX | DT_SINGLELINE | ((rect && (options & kClipped)) ? 0u : DT_NOCLIP);
    const std::wstring s(text, count);
    const auto& font = dc->State().font;
    if (!font || !font->IsValid())
        return FALSE;
    // Prefixes are not interpreted, the text is laid out as a single line, and the line is drawn
    // with its top at y.
    const TextLayout layout = LayoutText(s, format, 0, [&](const std::wstring& t) { return font->Measure(t); });
    RECT at{x, y, box.right, box.bottom};
    PaintLines(*dc, layout, at, format, y);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    // Only SRCCOPY is supported; any other raster operation answers FALSE and draws nothing. A key
    // of -1 means no colour is left out.
    return rop == SRCCOPY ? Blit(dst, x, y, width, height, src, srcX, srcY, width, height, -1) : FALSE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
{
    return rop == SRCCOPY ? Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, -1) : FALSE;
}

BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key)
{
    // The key goes through ColorRefToRgb so that it compares with the masked 0x00RRGGBB source
    // pixels.
    return Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, ColorRefToRgb(key & 0xFFFFFF));
}

// An invalid context answers -1; the output parameters are never used.
int ExtEscape(HDC hdc, int escape, int inputBytes, const char* input, int, char*)
{
    GdiLock lock;
    if (!FindDC(hdc))
        return -1;
    Framebuffer& screen = Framebuffer::Instance();
    if (escape == QUERYESCSUPPORT) {
        // The first four bytes of input name the escape being asked about. Only SETPOWERMANAGEMENT
        // is reported as supported, and only when the framebuffer supports it.
        if (!input || inputBytes < 4)
            return 0;
        std::uint32_t asked = 0;
        std::memcpy(&asked, input, 4);
        return asked == SETPOWERMANAGEMENT && screen.IsPowerEscapeSupported() ? 1 : 0;
    }
    if (escape == SETPOWERMANAGEMENT) {
        // The input holds three 32-bit fields: the first must equal the 12-byte length, and the
        // third, the requested state, must be 1 or 4. memcpy reads them without needing aligned
        // input.
        if (!screen.IsPowerEscapeSupported() || !input || inputBytes < 12)
            return 0;
        std::uint32_t fields[3];
        std::memcpy(fields, input, 12);
        if (fields[0] != 12 || (fields[2] != 1 && fields[2] != 4))
            return 0;
        screen.SetPowerState(static_cast<int>(fields[2]));
        return 1;
    }
    // Every other escape answers 0.
    return 0;
}
