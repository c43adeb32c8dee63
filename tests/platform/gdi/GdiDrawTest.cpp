/*
 * Drives the GDI layer through memory contexts that draw into white bitmaps, then reads the pixels
 * back. It covers text measuring and drawing with the bundled font, fills, lines, clipping, saved
 * states, blits and image lists. It also covers screen contexts over the single framebuffer and
 * device-independent bits. Canvas owns one context and bitmap per test and undoes its selection
 * before freeing them. CountNonWhite counts the pixels any drawing touched in a half-open box.
 * Colours are compared as 0xRRGGBB values from Image::At or as COLORREF values from GetPixel.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>

#include "FontEngine.h"
#include "Framebuffer.h"
#include "Gdi.h"

using namespace QXGdi;

namespace {

// A memory context with its own white bitmap, released at the end of the test.
class Canvas {
public:
    // The bitmap is selected into the context before the fill, so the white lands in the bitmap.
    // The object it replaced is kept for the destructor.
    Canvas(int w, int h)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, w, h);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, w, h};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        // The old object goes back first so the bitmap is no longer selected when it is deleted.
        // The context is freed last.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    // Reads the canvas bitmap's pixels through GetBitmapImage.
    Image Pixels() const
    {
        Image img;
        GetBitmapImage(m_bitmap, img);
        return img;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A positive height asks for the cell height and a negative one for the character height, as the
// next test checks.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    return CreateFontIndirectW(&lf);
}

// r is half-open, so right and bottom are outside it. Any pixel other than white 0xFFFFFF counts.
int CountNonWhite(const Image& img, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += img.At(x, y) != 0xFFFFFFu ? 1 : 0;
    return n;
}

} // namespace

// The font engine has a face and took it from the bundled font file under resources.
TEST(GdiText, TheBundledFontIsUsed)
{
    EXPECT_NE(FontEngine::Instance().GetFace(false), nullptr);
    EXPECT_NE(FontEngine::Instance().GetFontFile().find("resources/fonts/DejaVuSans.ttf"), std::string::npos);
}

TEST(GdiText, FontHeightsFollowTheLogicalFont)
{
    Canvas c(10, 10);
    for (LONG h : {10, 15, 16, 24, 36}) {
        HFONT cell = MakeFont(h);
        HGDIOBJ old = SelectObject(c.dc(), cell);
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(c.dc(), &tm));
        // A positive height is the cell height; rounding of the hinted metrics may add one.
        EXPECT_GE(tm.tmHeight, h);
        EXPECT_LE(tm.tmHeight, h + 1);
        // The cell height is exactly ascent plus descent.
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        SelectObject(c.dc(), old);
        DeleteObject(cell);
    }
    // Negative heights ask for the character height. Doubling it must widen the same word by more
    // than 1.7 times. GetObjectW returns a full LOGFONTW with the height as it was given.
    HFONT small = MakeFont(-10), large = MakeFont(-20);
    SIZE s1, s2;
    HGDIOBJ old = SelectObject(c.dc(), small);
    GetTextExtentPoint32W(c.dc(), L"Hammer", 6, &s1);
    SelectObject(c.dc(), large);
    GetTextExtentPoint32W(c.dc(), L"Hammer", 6, &s2);
    EXPECT_GT(s2.cx, s1.cx * 17 / 10);
    EXPECT_GT(s2.cy, s1.cy);
    LOGFONTW back;
    ASSERT_EQ(GetObjectW(large, sizeof(back), &back), static_cast<int>(sizeof(back)));
    EXPECT_EQ(back.lfHeight, -20);
    SelectObject(c.dc(), old);
    DeleteObject(small);
    DeleteObject(large);
}

TEST(GdiText, BoldIsWiderThanNormal)
{
    Canvas c(10, 10);
    // Same height, bold weight: the bold word must come out wider.
    HFONT normal = MakeFont(16), bold = MakeFont(16, FW_BOLD);
    SIZE sn, sb;
    HGDIOBJ old = SelectObject(c.dc(), normal);
    GetTextExtentPoint32W(c.dc(), L"Measurement", 11, &sn);
    SelectObject(c.dc(), bold);
    GetTextExtentPoint32W(c.dc(), L"Measurement", 11, &sb);
    EXPECT_GT(sb.cx, sn.cx);
    SelectObject(c.dc(), old);
    DeleteObject(normal);
    DeleteObject(bold);
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing)
{
    Canvas c(200, 100);
    HFONT font = MakeFont(16);
    HGDIOBJ old = SelectObject(c.dc(), font);
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    SIZE one;
    GetTextExtentPoint32W(c.dc(), L"Sensor", 6, &one);

    // The box starts empty at 5,7. DT_CALCRECT keeps left and top, sets right and bottom to fit
    // the text, and returns the height of its one line.
    RECT r{5, 7, 5, 7};
    EXPECT_EQ(DrawTextW(c.dc(), L"Sensor", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right - r.left, one.cx);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);

    // Word breaks in a narrow box: one line per word; the box takes the widest line.
    SIZE wide;
    GetTextExtentPoint32W(c.dc(), L"Acceleration", 12, &wide);
    // The box is just wider than "Sensor", so each word takes its own line, three in all. The rect
    // widens to the widest word, "Acceleration", past the width given.
    r = RECT{0, 0, one.cx + 2, 0};
    const int h = DrawTextW(c.dc(), L"Sensor Acceleration Sensor", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(r.right, wide.cx);

    // Two line ends: two lines even without word breaks; the two-line probe of the icon list.
    r = RECT{0, 0, 100, 0};
    EXPECT_EQ(DrawTextW(c.dc(), L"Xy\r\nXy", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);

    // Measuring alone leaves the white canvas untouched.
    EXPECT_EQ(CountNonWhite(c.Pixels(), RECT{0, 0, 200, 100}), 0);
    SelectObject(c.dc(), old);
    DeleteObject(font);
}

TEST(GdiText, DrawnTextStaysInsideItsBoxAndRepeats)
{
    Image first;
    // Two rounds on fresh canvases must give identical pixels, so drawing the same text repeats
    // exactly.
    for (int round = 0; round < 2; ++round) {
        Canvas c(120, 40);
        HFONT font = MakeFont(16);
        HGDIOBJ old = SelectObject(c.dc(), font);
        SetTextColor(c.dc(), RGB(200, 0, 0));
        SetBkMode(c.dc(), TRANSPARENT);
        RECT box{10, 10, 50, 30};
        // The text is wider than the 40-pixel box, and clipping keeps every drawn pixel inside it.
        DrawTextW(c.dc(), L"Clipped long text", -1, &box, DT_SINGLELINE | DT_VCENTER);
        const Image img = c.Pixels();
        EXPECT_GT(CountNonWhite(img, box), 20);
        // The four bands around the box from 10,10 to 50,30 must stay white.
        EXPECT_EQ(CountNonWhite(img, RECT{0, 0, 120, 10}) + CountNonWhite(img, RECT{0, 30, 120, 40}) +
                      CountNonWhite(img, RECT{0, 0, 10, 40}) + CountNonWhite(img, RECT{50, 0, 120, 40}),
                  0);
        if (round == 0)
            first = img;
        else
            EXPECT_EQ(img.pixels, first.pixels);
        SelectObject(c.dc(), old);
        DeleteObject(font);
    }
}

TEST(GdiText, AlignmentAndOpaqueBackground)
{
    Canvas c(100, 20);
    HFONT font = MakeFont(16);
    HGDIOBJ old = SelectObject(c.dc(), font);
    // The background mode is left at its default, so the text cell is filled with this blue.
    SetBkColor(c.dc(), RGB(0, 0, 255));
    RECT box{0, 0, 100, 20};
    // Right alignment puts the text's right edge at 100, so the left 100 - s.cx columns stay
    // white.
    DrawTextW(c.dc(), L"ab", -1, &box, DT_SINGLELINE | DT_RIGHT);
    SIZE s;
    GetTextExtentPoint32W(c.dc(), L"ab", 2, &s);
    const Image img = c.Pixels();
    EXPECT_EQ(CountNonWhite(img, RECT{0, 0, 100 - s.cx, 20}), 0);
    EXPECT_EQ(img.At(99, 0), 0x0000FFu); // the opaque cell behind the text
    SelectObject(c.dc(), old);
    DeleteObject(font);
}

TEST(GdiDraw, FillsClipAndLinesKeepTheirEnds)
{
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The part off the canvas is dropped. Right and bottom are exclusive, so red covers x 0..2 and
    // y 0..3.
    RECT r{-5, -5, 3, 4};
    FillRect(c.dc(), &r, red);
    Image img = c.Pixels();
    EXPECT_EQ(img.At(2, 3), 0xFF0000u);
    EXPECT_EQ(img.At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(img.At(2, 4), 0xFFFFFFu);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
    // The line covers x 5 to 14.
    MoveToEx(c.dc(), 5, 10, nullptr);
    LineTo(c.dc(), 15, 10);
    // A line to the point where it is leaves a dot.
    MoveToEx(c.dc(), 8, 15, nullptr);
    LineTo(c.dc(), 8, 15);
    img = c.Pixels();
    EXPECT_EQ(img.At(5, 10), 0u);
    EXPECT_EQ(img.At(14, 10), 0u);
    EXPECT_EQ(img.At(15, 10), 0xFFFFFFu); // the end point is not drawn
    EXPECT_EQ(img.At(8, 15), 0u);

    // Clip: nothing outside the intersected box.
    IntersectClipRect(c.dc(), 0, 0, 10, 20);
    MoveToEx(c.dc(), 0, 18, nullptr);
    LineTo(c.dc(), 20, 18);
    img = c.Pixels();
    EXPECT_EQ(img.At(9, 18), 0u);
    EXPECT_EQ(img.At(10, 18), 0xFFFFFFu);

    SelectObject(c.dc(), oldPen);
    DeleteObject(pen);
    DeleteObject(red);
}

TEST(GdiDraw, SaveAndRestoreBringBackObjectsAndColours)
{
    Canvas c(4, 4);
    HFONT font = MakeFont(24);
    // SaveDC returns a positive id for the saved state.
    const int saved = SaveDC(c.dc());
    ASSERT_GT(saved, 0);
    HGDIOBJ before = GetCurrentObject(c.dc(), OBJ_FONT);
    SelectObject(c.dc(), font);
    SetTextColor(c.dc(), RGB(1, 2, 3));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), reinterpret_cast<HGDIOBJ>(font));
    EXPECT_TRUE(RestoreDC(c.dc(), saved));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), before);
    // Restoring brings back the earlier font and the default black text colour.
    EXPECT_EQ(GetTextColor(c.dc()), 0u);
    EXPECT_FALSE(RestoreDC(c.dc(), saved)); // that state is gone
    DeleteObject(font);
}

TEST(GdiDraw, BlitsCopyStretchAndKeyOutWhite)
{
    // Both canvases start white, then src gets red at 0,0 and green at 1,1.
    Canvas src(2, 2), dst(8, 8);
    SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc(), 1, 1, RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc(), 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 2, 2), RGB(0, 255, 0));

    // Stretching 2 by 2 to 4 by 4 at 4,4 turns each source pixel into a 2 by 2 block. (5,5) comes
    // from source 0,0 and (7,7) from 1,1. (6,4) comes from the white source pixel 1,0.
    ASSERT_TRUE(StretchBlt(dst.dc(), 4, 4, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc(), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 7, 7), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 6, 4), RGB(255, 255, 255));

    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 8, 8};
    FillRect(dst.dc(), &all, blue);
    // Source pixels equal to the key colour, white, are skipped, so the blue fill still shows at
    // 1,0.
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 2, 2, RGB(255, 255, 255)));
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(0, 0, 255)); // white left out
    DeleteObject(blue);
}

TEST(GdiDraw, BadAndStaleHandlesAreRefused)
{
    // The end of the test checks that the handle count is back to this value.
    const std::size_t before = GetHandleCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 3, 3);
    HGDIOBJ old = SelectObject(dc, bm);
    // Deleting a selected bitmap keeps the context drawable.
    EXPECT_TRUE(DeleteObject(bm));
    RECT r{0, 0, 3, 3};
    // FillRect still returns 1 on the context whose bitmap was deleted.
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteDC(dc));
    // A second delete of the same context fails. FillRect and SelectObject then refuse the stale
    // handle, and the bitmap cannot be deleted twice.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), nullptr);
    EXPECT_FALSE(DeleteObject(bm));
    // A null context gives no bitmap.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
    EXPECT_EQ(GetHandleCount(), before);
}

TEST(GdiDraw, ImageListsMaskWhite)
{
    Canvas strip(4, 2), dst(6, 6);
    SetPixel(strip.dc(), 0, 0, RGB(10, 20, 30));
    SetPixel(strip.dc(), 3, 1, RGB(40, 50, 60));
    // Images are 2 by 2, so the 4 by 2 strip adds two of them, and AddMasked returns the index of
    // the first.
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 16);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap(), RGB(255, 255, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    RECT all{0, 0, 6, 6};
    FillRect(dst.dc(), &all, grey);
    // Image 1 is the strip's right half. Its pixel 1,1 (strip 3,1) lands at 4,4, and its white
    // pixel 0,0 is masked, leaving grey at 3,3.
    ASSERT_TRUE(ImageList_Draw(list, 1, dst.dc(), 3, 3, ILD_NORMAL));
    EXPECT_EQ(GetPixel(dst.dc(), 4, 4), RGB(40, 50, 60));
    EXPECT_EQ(GetPixel(dst.dc(), 3, 3), RGB(128, 128, 128));
    // Index 2 is past the two images.
    EXPECT_FALSE(ImageList_Draw(list, 2, dst.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    DeleteObject(grey);
}

TEST(GdiScreen, PngScreenshotHoldsTheFramebuffer)
{
    // Framebuffer has a single instance, so this size holds for the rest of the tests.
    Framebuffer::Instance().SetSize(240, 320);
    // The first rect places the context at 10,20 on the screen, so the fill from 0,0 to 5,5 covers
    // x 10..14 and y 20..24.
    HDC screen = CreateScreenDC(RECT{10, 20, 110, 120}, RECT{0, 0, 240, 320});
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r{0, 0, 5, 5};
    FillRect(screen, &r, green); // drawn at the window's corner
    const auto path = std::filesystem::temp_directory_path() / "qx_gdi_shot.png";
    ASSERT_TRUE(Framebuffer::Instance().SavePng(path.string()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 240);
    EXPECT_EQ(cairo_image_surface_get_height(png), 320);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Cairo image surfaces hold one 32-bit pixel per column in rows of stride bytes. The mask
    // keeps red, green and blue and drops alpha.
    auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(10, 20), 0x00FF00u);
    EXPECT_EQ(at(14, 24), 0x00FF00u);
    EXPECT_EQ(at(15, 24), 0xFFFFFFu);
    EXPECT_EQ(at(9, 20), 0xFFFFFFu);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);
    DeleteObject(green);
    DeleteDC(screen);
}

TEST(GdiScreen, DisplayPowerEscape)
{
    HDC screen = CreateScreenDC();
    const std::uint32_t query = SETPOWERMANAGEMENT;
    // QUERYESCSUPPORT, given the escape code as input, reports whether SETPOWERMANAGEMENT is
    // handled.
    EXPECT_GT(ExtEscape(screen, QUERYESCSUPPORT, 4, reinterpret_cast<const char*>(&query), 0, nullptr), 0);
    const std::uint32_t off[3] = {12, 1, 4};
    // The third word of the input becomes the framebuffer's power state.
    EXPECT_GT(ExtEscape(screen, SETPOWERMANAGEMENT, 12, reinterpret_cast<const char*>(off), 0, nullptr), 0);
    EXPECT_EQ(Framebuffer::Instance().GetPowerState(), 4);
    // With support turned off, the query returns 0.
    Framebuffer::Instance().SetPowerEscapeSupported(false);
    EXPECT_EQ(ExtEscape(screen, QUERYESCSUPPORT, 4, reinterpret_cast<const char*>(&query), 0, nullptr), 0);
    // Support and power state 1 are put back on the single framebuffer so later tests start from
    // them.
    Framebuffer::Instance().SetPowerEscapeSupported(true);
    Framebuffer::Instance().SetPowerState(1);
    DeleteDC(screen);
}

TEST(GdiDraw, DeviceIndependentBitsAreDrawnThroughTheBmpReader)
{
    Canvas c(6, 6);
    // 2 x 2, 24 bit, bottom-up: bottom row red, green; top row blue, white.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // 24-bit rows of 6 bytes are padded to 8, so the two rows take 16 bytes.
    const std::uint8_t bits[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    // The image is stretched to 4 by 4 at 0,0, and the return value is the number of source rows,
    // 2.
    ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    // The top source row is the second in memory, so its first pixel, blue, lands at 0,0. (4,4)
    // lies outside the 4 by 4 target and stays white.
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc(), 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.dc(), 1, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 4, 4), RGB(255, 255, 255));
    // A depth of 7 is refused, as the BMP reader refuses it.
    info.bmiHeader.biBitCount = 7;
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
}
