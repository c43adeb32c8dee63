/*
 * Draws a text in a child window, either broken into lines or as one line that a timer slides
 * left. Create makes a new window and AttachToControl subclasses an existing one; both end in
 * Restart, which resets the offset, chooses between wrapped and scrolling, and starts or stops the
 * timer. Each timer tick runs Step, which advances the offset and sets rest pauses, and Paint
 * draws the text at that offset. Changes to text, font and size arrive as messages that also lead
 * back to Restart, and the global pause flag stops steps without stopping the timer.
 */
#include "QXDialogScroller.h"

#include <algorithm>

#include "QXDialogScrollStrategy.h"
#include "QXWindowPainting.h"

namespace {
constexpr const wchar_t* kClassName = L"QXDialogScroller";

} // namespace

BOOL QXDialogScroller::Create(CWnd* parent, const RECT& rect, DWORD style, const wchar_t* text, COLORREF textColour,
                              COLORREF backColour, CFont* font)
{
    QXRegisterPlainWindowClass(kClassName);
    m_strText = text ? text : L"";
    m_textColour = textColour;
    m_backColour = backColour;
    m_hFont = font ? static_cast<HFONT>(*font) : nullptr;
    // Restart needs the window handle to measure the text, so it runs only after the window
    // exists.
    if (!CWnd::Create(kClassName, m_strText, style | WS_CHILD, rect, parent, 0xFFFF))
        return FALSE;
    Restart();
    return TRUE;
}

BOOL QXDialogScroller::AttachToControl(CWnd* control, COLORREF textColour, COLORREF backColour, CFont* font)
{
    if (!control || !control->m_hWnd || !SubclassWindow(control->m_hWnd))
        return FALSE;
    // The text is read back from the subclassed control into a 512-character buffer, so at most
    // 511 characters are kept.
    wchar_t buffer[512] = {};
    ::GetWindowText(m_hWnd, buffer, 512);
    m_strText = buffer;
    m_textColour = textColour;
    m_backColour = backColour;
    // Without a given font, the control's own font is used, so the text measures the way the
    // control drew it.
    m_hFont = font ? static_cast<HFONT>(*font) : reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    Restart();
    return TRUE;
}

void QXDialogScroller::SetText(const wchar_t* text)
{
    const QXLib::Str value(text ? text : L"");
    // Identical text returns without a Restart, so a scroll already under way is not sent back to
    // its start.
    if (value == m_strText)
        return;
    m_strText = value;
    if (m_hWnd)
        ::SetWindowText(m_hWnd, m_strText); // restarts through WM_SETTEXT
    else
        Restart();
}

void QXDialogScroller::SetColours(COLORREF textColour, COLORREF backColour)
{
    m_textColour = textColour;
    m_backColour = backColour;
    if (m_hWnd)
        Invalidate(FALSE);
}

void QXDialogScroller::SetTextFont(CFont* font)
{
    m_hFont = font ? static_cast<HFONT>(*font) : nullptr;
    Restart();
}

void QXDialogScroller::Restart()
{
    m_nOffset = 0;
    // The text first rests k_nRestSteps ticks at its start: 8 ticks of 150 ms, about 1.2 s.
    m_nRest = k_nRestSteps;
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    m_nWrappedHeight = WrappedHeight(client);
    // The timer runs only for a single line wider than the window; wrapped text and text that fits
    // both stand still.
    if (m_nWrappedHeight == 0 && TextWidth() > client.right - client.left)
        SetTimer(k_nScrollTimer, k_nScrollMs);
    else
        KillTimer(k_nScrollTimer);
    Invalidate(FALSE);
}

int QXDialogScroller::TextWidth()
{
    HDC hdc = ::GetDC(m_hWnd);
    if (!hdc)
        return 0;
    // The font is selected only when one is set; otherwise the context's default font measures the
    // text, and a failed measurement counts as width 0, which stops scrolling.
    HGDIOBJ old = m_hFont ? ::SelectObject(hdc, m_hFont) : nullptr;
    SIZE size;
    const BOOL ok = ::GetTextExtentPoint32W(hdc, m_strText, m_strText.GetLength(), &size);
    if (old)
        ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    return ok ? size.cx : 0;
}

// The height of the text broken into lines at the window's width when the window has room
// for more than one line and the lines fit; 0 when the text stays one scrolling line.
int QXDialogScroller::WrappedHeight(const RECT& client)
{
    HDC hdc = ::GetDC(m_hWnd);
    if (!hdc)
        return 0;
    HGDIOBJ old = m_hFont ? ::SelectObject(hdc, m_hFont) : nullptr;
    SIZE line{};
    ::GetTextExtentPoint32W(hdc, L"X", 1, &line);
    // The rect starts with zero height; DT_CALCRECT grows its bottom to the wrapped height and
    // widens it when one word is wider than the window.
    RECT text{0, 0, client.right - client.left, 0};
    // Wrapping is tried only when at least two lines of the 'X' height fit: with 16-pixel lines,
    // the client needs 32 pixels or more.
    const bool roomForLines = line.cy > 0 && client.bottom - client.top >= 2 * line.cy;
    if (roomForLines)
        ::DrawTextW(hdc, m_strText, m_strText.GetLength(), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    if (old)
        ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    const int height = text.bottom - text.top;
    // Example: a 100x40 client and wrapped text of 90x32 give 32; if the text needs 48 pixels, or
    // one word makes it 110 wide, 0 keeps it one scrolling line.
    return roomForLines && height > 0 && height <= client.bottom - client.top &&
                   text.right - text.left <= client.right - client.left
               ? height
               : 0;
}

// Moves the text left until its end is in view, rests, and starts again.
void QXDialogScroller::Step()
{
    // While paused or hidden, the tick returns without using up rest steps, so the text resumes
    // exactly where it stopped.
    if (QXDialogScrollStrategy::IsScrollingPaused() || !IsWindowVisible())
        return;
    if (m_nRest > 0) {
        --m_nRest;
        return;
    }
    RECT client;
    GetClientRect(&client);
    // The overflow is measured on each tick, so a text or font change between ticks takes effect
    // at once.
    const int overflow = TextWidth() - (client.right - client.left);
    if (overflow <= 0) {
        m_nOffset = 0;
        KillTimer(k_nScrollTimer);
    } else if (m_nOffset >= overflow) {
        m_nOffset = 0;
        m_nRest = k_nRestSteps;
    } else {
        // The offset is clamped to the overflow, so the last step stops with the text's end
        // exactly at the right edge.
        m_nOffset = std::min(overflow, m_nOffset + k_nScrollStep);
        if (m_nOffset >= overflow)
            m_nRest = k_nRestSteps;
    }
    Invalidate(FALSE);
}

void QXDialogScroller::Paint()
{
    QXPaintWindow(*this, [this](CDC& dc, const RECT& client) {
        dc.FillSolidRect(&client, m_backColour);
        HGDIOBJ old = m_hFont ? dc.SelectObject(m_hFont) : nullptr;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColour);
        dc.IntersectClipRect(&client);
        if (m_nWrappedHeight > 0) {
            const int top = client.top + (client.bottom - client.top - m_nWrappedHeight) / 2;
            RECT text{client.left, top, client.right, top + m_nWrappedHeight};
            dc.DrawText(m_strText, &text, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
        } else {
            // The right edge is pushed 65536 pixels out so the line is never cut or moved by its
            // rect; the clip rect set above keeps the drawing inside the client.
            RECT text{client.left - m_nOffset, client.top, client.right + (1 << 16), client.bottom};
            dc.DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
        if (old)
            dc.SelectObject(old);
    });
}

LRESULT QXDialogScroller::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because Paint fills the whole client itself, so nothing is drawn
        // twice.
        return 1;
    case WM_TIMER:
        if (wParam == k_nScrollTimer) {
            Step();
            return 0;
        }
        break;
    case WM_SETTEXT: {
        // The default handling stores the window text first; the copy is then taken from lParam,
        // so text set from outside through SetWindowText also restarts the scroll.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        m_strText = text ? text : L"";
        Restart();
        return result;
    }
    case WM_SETFONT:
        // The new handle is kept, and the message still goes on to the default handling after
        // Restart.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        Restart();
        break;
    case WM_SIZE:
        // A new size can switch between wrapped and scrolling, so the choice is made again.
        Restart();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
