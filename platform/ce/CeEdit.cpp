// The edit control: single-line entry (characters replace the selection, backspace, caret
// keys) and the multi-line read-only viewer that scrolls by lines.

#include <algorithm>
#include <vector>

#include "CeControlPaint.h"
#include "CeControlProcs.h"
#include "CeCore.h"
#include "CeWinApi.h"
#include "Gdi.h"

namespace Ce::Detail {

namespace {

// anchor and caret are character indices into the window text, in either order; the selection lies
// between them. firstLine is used only by multi-line edits, scrollX only by single-line ones, and
// limit caps the text length.
struct EditData : ControlData {
    int anchor = 0;  // where the selection started
    int caret = 0;   // the other end, where the caret is
    int firstLine = 0;
    int scrollX = 0; // pixels scrolled left in a single-line edit
    int limit = 0x7FFFFFFE;
};

// The style is read on every call, so a change through EM_SETREADONLY or SetWindowLong takes
// effect at the next key.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }

int SelStart(const EditData& d) { return std::min(d.anchor, d.caret); }
int SelEnd(const EditData& d) { return std::max(d.anchor, d.caret); }

// "\r\n" counts as one break, a lone "\n" also breaks, and a lone "\r" stays in the line. For
// example "a\r\nb\n" gives "a", "b", "". The result always has at least one line, so empty text is
// one empty line.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (text[i] == L'\n')
            lines.emplace_back();
        else
            lines.back() += text[i];
    }
    return lines;
}

// The text can change behind the indices (WM_SETTEXT, SetTextRaw), so they are pulled back into
// 0..length before use.
void Clamp(EditData& d, int length)
{
    d.anchor = std::clamp(d.anchor, 0, length);
    d.caret = std::clamp(d.caret, 0, length);
}

void ReplaceSelection(HWND hwnd, EditData& d, const std::wstring& with)
{
    std::wstring text = GetText(hwnd);
    Clamp(d, static_cast<int>(text.size()));
    int start = SelStart(d);
    int end = SelEnd(d);
    std::wstring insert = with;
    // room is the limit minus the length left after the selection is removed. Example: limit 10,
    // text 8, selection 2 gives room 4, so inserting "abcdef" keeps only "abcd". A negative room
    // inserts nothing.
    int room = d.limit - (static_cast<int>(text.size()) - (end - start));
    if (room < static_cast<int>(insert.size()))
        insert.resize(static_cast<std::size_t>(std::max(room, 0)));
    // Nothing to insert and nothing selected means no change, so no EN_CHANGE is sent.
    if (insert.empty() && start == end)
        return;
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    d.anchor = d.caret = start + static_cast<int>(insert.size());
    // SetTextRaw is used rather than WM_SETTEXT, which would reset the selection that was just
    // placed after the inserted text.
    SetTextRaw(hwnd, text);
    NotifyParentCommand(hwnd, EN_CHANGE);
}

void ScrollCaretIntoView(HWND hwnd, EditData& d)
{
    if (StyleOf(hwnd) & ES_MULTILINE)
        return;
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    // The 4 pixels match the 2-pixel inset on each side used when painting. Example: client 104
    // wide gives width 100; caret at x 130 with scrollX 0 scrolls to 30, and moving back to x 20
    // snaps scrollX to 20.
    int width = std::max<int>(rc.right - 4, 1);
    std::wstring text = GetText(hwnd);
    int caretX = TextWidth(hwnd, text.substr(0, static_cast<std::size_t>(std::clamp(d.caret, 0, static_cast<int>(text.size())))));
    if (caretX - d.scrollX > width)
        d.scrollX = caretX - width;
    if (caretX < d.scrollX)
        d.scrollX = caretX;
}

void OnChar(HWND hwnd, EditData& d, wchar_t c)
{
    DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY)
        return;
    // Backspace with no selection first selects the character before the caret, so one
    // ReplaceSelection path deletes it; at position 0 nothing happens.
    if (c == 8) {
        if (SelStart(d) == SelEnd(d)) {
            if (d.caret == 0)
                return;
            d.anchor = d.caret - 1;
        }
        ReplaceSelection(hwnd, d, L"");
    } else if (c == 13) {
        if (style & ES_MULTILINE)
            ReplaceSelection(hwnd, d, L"\r\n");
    } else if (c >= 32) {
        ReplaceSelection(hwnd, d, std::wstring(1, c));
    }
    ScrollCaretIntoView(hwnd, d);
}

void OnKeyDown(HWND hwnd, EditData& d, UINT vk)
{
    int length = static_cast<int>(GetText(hwnd).size());
    bool multi = (StyleOf(hwnd) & ES_MULTILINE) != 0;
    switch (vk) {
    case VK_LEFT:
        // With a selection, Left and Right collapse it to its left or right edge instead of moving
        // a character.
        d.caret = (SelStart(d) != SelEnd(d)) ? SelStart(d) : std::max(d.caret - 1, 0);
        d.anchor = d.caret;
        break;
    case VK_RIGHT:
        d.caret = (SelStart(d) != SelEnd(d)) ? SelEnd(d) : std::min(d.caret + 1, length);
        d.anchor = d.caret;
        break;
    case VK_HOME:
        d.anchor = d.caret = 0;
        break;
    case VK_END:
        d.anchor = d.caret = length;
        break;
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY)
            return;
        if (SelStart(d) == SelEnd(d))
            d.caret = std::min(d.caret + 1, length);
        ReplaceSelection(hwnd, d, L"");
        break;
    case VK_UP:
        // Up and Down scroll the shown lines of a multi-line edit; the caret itself does not move.
        if (multi)
            d.firstLine = std::max(d.firstLine - 1, 0);
        break;
    case VK_DOWN:
        if (multi)
            d.firstLine = std::min(d.firstLine + 1, std::max(static_cast<int>(SplitLines(GetText(hwnd)).size()) - 1, 0));
        break;
    default:
        // Keys not handled here return without repainting.
        return;
    }
    ScrollCaretIntoView(hwnd, d);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

// The text from the first shown line on, broken into lines at the box's width; only whole
// lines are drawn, so none is cut mid-letter. With a scroll bar the bar on the right shows
// where the shown part lies in the whole text, so a reader sees that there is more.
void PaintLines(HDC hdc, HWND hwnd, const EditData& d, RECT inner, bool scrollBar, COLORREF colour)
{
    constexpr int kBarWidth = 5;
    const auto lines = SplitLines(GetText(hwnd));
    // firstLine is clamped to the line count, so a value past the end shows no text rather than
    // failing.
    const std::size_t first = static_cast<std::size_t>(std::clamp(d.firstLine, 0, static_cast<int>(lines.size())));
    const auto join = [&lines](std::size_t from, std::size_t to) {
        std::wstring joined;
        for (std::size_t i = from; i < to; ++i)
            joined += lines[i] + (i + 1 < to ? L"\n" : L"");
        return joined;
    };
    RECT area = inner;
    if (scrollBar)
        area.right -= kBarWidth + 2;
    const auto heightOf = [&](const std::wstring& part) {
        RECT r{area.left, 0, area.right, 0};
        DrawTextW(hdc, part.c_str(), static_cast<int>(part.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return static_cast<int>(r.bottom - r.top);
    };
    const int line = std::max(LineHeight(hwnd), 1);
    // The drawing height is rounded down to whole lines. Example: inner height 50 and line height
    // 16 give 48.
    area.bottom = area.top + (inner.bottom - inner.top) / line * line;
    const std::wstring shown = join(first, lines.size());
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    Text(hdc, shown, area, DT_WORDBREAK | DT_NOPREFIX, colour);
    RestoreDC(hdc, saved);
    if (!scrollBar)
        return;
    const int total = heightOf(join(0, lines.size()));
    const int visible = area.bottom - area.top;
    if (total <= visible)
        return;
    // Height of the text above the first shown line, used to place the thumb; it is zero at the
    // top.
    const int above = first > 0 ? heightOf(join(0, first)) + line : 0;
    const RECT track{inner.right - kBarWidth, inner.top, inner.right, inner.bottom};
    const int trackHeight = track.bottom - track.top;
    // Example: track 100, total 400, above 100, visible 96 gives a thumb from 25 to 49; the thumb
    // is at least 4 pixels tall and never runs past the track.
    const int thumbTop = track.top + trackHeight * std::min(above, total) / total;
    const int thumbBottom = std::min<int>(track.bottom, thumbTop + std::max(trackHeight * visible / total, 4));
    FillColour(hdc, track, GetSysColor(COLOR_BTNFACE));
    FillColour(hdc, RECT{track.left, thumbTop, track.right, thumbBottom}, GetSysColor(COLOR_WINDOWFRAME));
}

void PaintEdit(HWND hwnd, const EditData& d)
{
    ControlPaint paint(hwnd);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    DWORD style = StyleOf(hwnd);
    RECT rc = paint.Client();
    FillColour(hdc, rc, GetSysColor(COLOR_WINDOW));
    if (style & WS_BORDER)
        FrameColour(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
    RECT inner = rc;
    InflateRect(&inner, -2, -1);
    std::wstring text = GetText(hwnd);
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (style & ES_MULTILINE) {
        PaintLines(hdc, hwnd, d, inner, (style & WS_VSCROLL) != 0, colour);
        return;
    }
    // The selection is clamped here as well, since painting takes a const EditData and cannot
    // clamp it in place.
    int start = std::clamp(SelStart(d), 0, static_cast<int>(text.size()));
    int end = std::clamp(SelEnd(d), 0, static_cast<int>(text.size()));
    int x0 = inner.left - d.scrollX;
    int selX0 = x0 + TextWidth(hwnd, text.substr(0, static_cast<std::size_t>(start)));
    int selX1 = x0 + TextWidth(hwnd, text.substr(0, static_cast<std::size_t>(end)));
    bool focused = ::GetFocus() == hwnd;
    if (focused && end > start)
        FillColour(hdc, RECT{selX0, inner.top, selX1, inner.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    // The rectangle reaches far past the right edge, so the text shifted left by scrollX is never
    // cut short on the right.
    RECT textRect{x0, inner.top, inner.right + d.scrollX + 4096, inner.bottom};
    Text(hdc, text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP, colour);
    if (focused && end > start) {
        // The text is drawn a second time, clipped to the selection in the highlight text colour,
        // over the highlight filled earlier.
        IntersectClipRect(hdc, selX0, inner.top, selX1, inner.bottom);
        Text(hdc, text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (focused) {
        // With focus and no selection, the caret is a 1-pixel bar at the caret's text offset.
        int caretX = x0 + TextWidth(hwnd, text.substr(0, static_cast<std::size_t>(std::clamp(d.caret, 0, static_cast<int>(text.size())))));
        FillColour(hdc, RECT{caretX, inner.top + 1, caretX + 1, inner.bottom - 1}, colour);
    }
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The EditData is attached at WM_CREATE; before that, or if it is missing, every message goes
    // to the default procedure.
    if (message == WM_CREATE) {
        SetControl(hwnd, std::make_shared<EditData>());
        return 0;
    }
    auto data = ControlOf<EditData>(hwnd);
    if (!data)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    EditData& d = *data;
    switch (message) {
    case WM_PAINT:
        PaintEdit(hwnd, d);
        return 0;
    case WM_ERASEBKGND:
        // Background erasing is skipped because painting fills the whole client area itself.
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, d, static_cast<wchar_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, d, static_cast<UINT>(wParam));
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text first; the selection and scroll state are then
        // reset so no index points into the old text.
        LRESULT r = ::DefWindowProc(hwnd, message, wParam, lParam);
        d.anchor = d.caret = 0;
        d.firstLine = 0;
        d.scrollX = 0;
        return r;
    }
    case EM_GETSEL: {
        int length = static_cast<int>(GetText(hwnd).size());
        Clamp(d, length);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(d));
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(d));
        // The packed result holds each end in 16 bits, so positions above 65535 are cut off there;
        // the DWORD out-parameters keep the full values.
        return MAKELPARAM(static_cast<WORD>(SelStart(d)), static_cast<WORD>(SelEnd(d)));
    }
    case EM_SETSEL: {
        int length = static_cast<int>(GetText(hwnd).size());
        auto start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        auto end = static_cast<int>(lParam);
        if (start < 0) {
            d.anchor = d.caret; // -1 removes the selection
        } else {
            d.anchor = start;
            // A negative end selects up to the end of the text.
            d.caret = end < 0 ? length : end;
        }
        Clamp(d, length);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, d, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        ScrollCaretIntoView(hwnd, d);
        return 0;
    case EM_SCROLLCARET:
        ScrollCaretIntoView(hwnd, d);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_LIMITTEXT:
        // Zero restores the default limit; the limit applies only to later edits, and existing
        // text is left as it is.
        d.limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE;
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(SplitLines(GetText(hwnd)).size());
    case EM_GETFIRSTVISIBLELINE:
        return d.firstLine;
    case EM_LINESCROLL: {
        int lines = static_cast<int>(SplitLines(GetText(hwnd)).size());
        // lParam lines are added to the first shown line and the result is kept between 0 and the
        // last line.
        d.firstLine = std::clamp(d.firstLine + static_cast<int>(lParam), 0, std::max(lines - 1, 0));
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        ::SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    }
    default:
        // Other messages in the edit message range are handed to UnsupportedMessage instead of the
        // default procedure.
        if (message >= EM_GETSEL && message <= 0x00DA)
            return UnsupportedMessage("Edit", hwnd, message);
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace Ce::Detail
