/*
 * Draws icons in code and lists them under bitmap file names. Canvas wraps a memory context with a
 * white bitmap and offers fills, frames, lines and centred text. Small drawing functions each
 * build one icon shape on a fresh canvas and return its pixels. GeneratedIcons builds, on its
 * first call, one table that pairs names with drawing functions, so an icon is drawn only when its
 * function is called.
 */
#include "ResourceIcons.h"

#include <algorithm>
#include <cmath>

#include "Gdi.h"

namespace QXRes {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255); // the transparent colour of icons
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 64, 160);
constexpr COLORREF kYellow = RGB(240, 200, 40);
// Dark enough that white labels on them keep a contrast of 4.5:1.
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGrey = RGB(100, 100, 100);

// A white bitmap in a memory context to draw an icon on.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, w, h);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(0, 0, w, h, kWhite);
    }
    ~Canvas()
    {
        // The original object is selected back before deletion, because GDI does not delete a
        // bitmap that is still selected into a context.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(int x, int y, int w, int h, COLORREF colour)
    {
        // Brushes and pens are created and deleted in each call, so no GDI object outlives the
        // call.
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT r{x, y, x + w, y + h};
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    void Frame(int x, int y, int w, int h, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT r{x, y, x + w, y + h};
        FrameRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    void Line(int x0, int y0, int x1, int y1, COLORREF colour, int width = 1)
    {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ old = SelectObject(m_dc, pen);
        MoveToEx(m_dc, x0, y0, nullptr);
        LineTo(m_dc, x1, y1);
        LineTo(m_dc, x1, y1); // once more to the same point: sets the end point too
        SelectObject(m_dc, old);
        DeleteObject(pen);
    }
    void Text(const wchar_t* text, COLORREF colour, int height, bool bold)
    {
        LOGFONTW lf;
        lf.lfHeight = height;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(m_dc, font);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, colour);
        RECT r{0, 0, m_w, m_h};
        // The text is centred on one line in the whole canvas, whatever was filled there before.
        DrawTextW(m_dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SelectObject(m_dc, old);
        DeleteObject(font);
    }
    QXGdi::Image Pixels() const
    {
        QXGdi::Image image;
        // The pixels are read out through QXGdi::GetBitmapImage and returned by value, so the
        // image outlives the canvas.
        QXGdi::GetBitmapImage(m_bitmap, image);
        return image;
    }
    int W() const { return m_w; }
    int H() const { return m_h; }

private:
    int m_w, m_h;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

QXGdi::Image Document(int s, COLORREF mark)
{
    Canvas c(s, s);
    // Example for s = 32: the margin m is 5, the page is 22 by 27 at (5, 2), and text lines lie at
    // y = 10, 14, 18, 22 and 26 (step max(2, 4)).
    const int m = s / 6;
    c.Fill(m, m / 2, s - 2 * m, s - m, RGB(250, 250, 250));
    c.Frame(m, m / 2, s - 2 * m, s - m, kBlack);
    for (int y = m / 2 + s / 4; y < s - m; y += std::max(2, s / 8))
        c.Line(m + 3, y, s - m - 4, y, mark == kWhite ? kGrey : mark);
    return c.Pixels();
}

QXGdi::Image Folder(int s)
{
    Canvas c(s, s);
    // A tab above a larger framed body; for s = 32 the tab is 12 by 5 at (4, 8) and the body 24 by
    // 16 at (4, 10).
    c.Fill(s / 8, s / 4, s * 3 / 8, s / 8 + 1, kYellow);
    c.Fill(s / 8, s / 3, s * 3 / 4, s / 2, kYellow);
    c.Frame(s / 8, s / 3, s * 3 / 4, s / 2, kBlack);
    return c.Pixels();
}

QXGdi::Image NewFile(int s)
{
    Canvas c(s, s);
    // A green plus reaching from s/6 to 5s/6 on both axes, with a stroke of s/10 but at least 1: 3
    // pixels for s = 32.
    c.Line(s / 2, s / 6, s / 2, s * 5 / 6, kGreen, std::max(1, s / 10));
    c.Line(s / 6, s / 2, s * 5 / 6, s / 2, kGreen, std::max(1, s / 10));
    return c.Pixels();
}

// Eight dots on a ring, the one of this frame dark.
QXGdi::Image BusyFrame(int frame)
{
    Canvas c(32, 32);
    for (int i = 0; i < 8; ++i) {
        // Dot i sits at i times 45 degrees, clockwise from the top, on a radius of 11: i = 0 at
        // (16, 5) and i = 2 at (27, 16), each a 5-pixel square centred there.
        const double a = i * 3.14159265358979 / 4;
        const int x = 16 + static_cast<int>(std::lround(11 * std::sin(a)));
        const int y = 16 - static_cast<int>(std::lround(11 * std::cos(a)));
        c.Fill(x - 2, y - 2, 5, 5, i == frame ? kBlue : RGB(190, 200, 220));
    }
    return c.Pixels();
}

// Two 12-pixel icons in a strip: OK (a tick) and fault (a cross).
QXGdi::Image CheckIcons()
{
    // The tick lies in x 2 to 10 and the cross in x 14 to 21, each inside its own 12-pixel half.
    Canvas c(24, 12);
    c.Line(2, 6, 5, 9, kGreen, 2);
    c.Line(5, 9, 10, 2, kGreen, 2);
    c.Line(14, 2, 21, 9, kRed, 2);
    c.Line(21, 2, 14, 9, kRed, 2);
    return c.Pixels();
}

QXGdi::Image Labelled(int w, int h, const wchar_t* text, COLORREF fill)
{
    Canvas c(w, h);
    c.Fill(1, 1, w - 2, h - 2, fill);
    c.Frame(1, 1, w - 2, h - 2, kBlack);
    // White bold text at two fifths of the height: 19 pixels for 48, 12 for 32 and 5 for the
    // 14-pixel ICP badge.
    c.Text(text, kWhite, h * 2 / 5, true);
    return c.Pixels();
}

// A battery filled to a share, green to red.
QXGdi::Image Battery(int percent, bool charging)
{
    Canvas c(26, 14);
    // A body frame of 22 by 10 with a 2 by 4 terminal on its right.
    c.Frame(1, 2, 22, 10, kBlack);
    c.Fill(23, 5, 2, 4, kBlack);
    // Thresholds: 70 and above is green, 35 to 69 yellow-green, 11 to 34 yellow, 10 or less red.
    const COLORREF fill = percent >= 70 ? kGreen : percent >= 35 ? RGB(120, 180, 0) : percent > 10 ? kYellow : kRed;
    // The fill covers 18 * percent / 100 of the 18 inner pixels: 100 gives 18, 60 gives 10, 30
    // gives 5 and 10 gives 1.
    c.Fill(3, 4, 18 * percent / 100, 6, fill);
    if (charging) {
        // The charging bolt is three yellow strokes drawn over the fill.
        c.Line(9, 3, 13, 7, kYellow, 2);
        c.Line(13, 7, 11, 8, kYellow, 2);
        c.Line(11, 8, 15, 11, kYellow, 2);
    }
    return c.Pixels();
}

QXGdi::Image Card()
{
    Canvas c(14, 16);
    c.Fill(1, 1, 12, 14, kBlue);
    c.Fill(1, 1, 4, 4, kWhite);
    // Three one-pixel yellow stripes at x = 6, 8 and 10, beside the white corner.
    for (int x = 6; x < 12; x += 2)
        c.Fill(x, 2, 1, 3, kYellow);
    return c.Pixels();
}

// Turns a number into a file name: 501 becomes "501.bmp".
std::string Id(int id) { return std::to_string(id) + ".bmp"; }

} // namespace

const std::vector<GeneratedIcon>& GeneratedIcons()
{
    // Built once, on the first call, as a function-local static; later calls return the same
    // table, and no icon is drawn while it is built.
    static const std::vector<GeneratedIcon> icons = [] {
        std::vector<GeneratedIcon> v;
        // File manager: plain file, folder, new entry and data file, small and large.
        v.push_back({Id(501), true, [] { return Document(32, kWhite); }});
        v.push_back({Id(502), true, [] { return Document(32, kWhite); }});
        v.push_back({Id(503), true, [] { return Folder(32); }});
        v.push_back({Id(504), true, [] { return Folder(32); }});
        v.push_back({Id(506), true, [] { return NewFile(32); }});
        v.push_back({Id(507), true, [] { return NewFile(32); }});
        v.push_back({Id(510), true, [] { return Document(32, kBlue); }});
        for (int f = 0; f < 8; ++f)
            v.push_back({Id(521 + f), true, [f] { return BusyFrame(f); }});
        v.push_back({Id(10118), true, [] { return CheckIcons(); }});
        // Acceptance-check menu: group, job information, stored measurements (48, then 32).
        v.push_back({Id(701), true, [] { return Folder(48); }});
        v.push_back({Id(702), true, [] { return Folder(32); }});
        v.push_back({Id(703), true, [] { return Labelled(48, 48, L"Job", kBlue); }});
        v.push_back({Id(704), true, [] { return Labelled(32, 32, L"Job", kBlue); }});
        v.push_back({Id(10288), true, [] { return Document(48, kGreen); }});
        v.push_back({Id(10302), true, [] { return Document(48, kGreen); }});
        v.push_back({Id(10303), true, [] { return Document(32, kGreen); }});
        v.push_back({Id(10308), true, [] { return Document(48, kGreen); }});
        v.push_back({Id(10309), true, [] { return Document(32, kGreen); }});
        // Caption bar.
        v.push_back({"Charging.bmp", false, [] { return Battery(60, true); }});
        v.push_back({"BatteryFull.bmp", false, [] { return Battery(100, false); }});
        v.push_back({"BatteryGood.bmp", false, [] { return Battery(60, false); }});
        v.push_back({"BatteryLow.bmp", false, [] { return Battery(30, false); }});
        v.push_back({"BatteryCritical.bmp", false, [] { return Battery(10, false); }});
        v.push_back({"SDCard.bmp", false, [] { return Card(); }});
        v.push_back({"ICP.bmp", false, [] { return Labelled(26, 14, L"ICP", kRed); }});
        // FRF main menu.
        v.push_back({"LastMeasLargeIcon.bmp", false, [] { return Labelled(48, 48, L"Last", kBlue); }});
        v.push_back({"LastMeasSmallIcon.bmp", false, [] { return Labelled(32, 32, L"Last", kBlue); }});
        v.push_back({"NewMeasLargeIcon.bmp", false, [] { return Labelled(48, 48, L"New", kGreen); }});
        v.push_back({"NewMeasSmallIcon.bmp", false, [] { return Labelled(32, 32, L"New", kGreen); }});
        v.push_back({"ReviewLargeIcon.bmp", false, [] { return Labelled(48, 48, L"View", kGrey); }});
        v.push_back({"ReviewSmallIcon.bmp", false, [] { return Labelled(32, 32, L"View", kGrey); }});
        return v;
    }();
    return icons;
}

} // namespace QXRes
