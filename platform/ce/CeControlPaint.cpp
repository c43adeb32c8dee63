/*
 * Drawing helpers for the built-in controls: a scoped paint with the control's font selected,
 * fills, frames and coloured text. Measuring borrows a temporary window DC with the same font. A
 * message a control does not handle is logged and answered 0, and control notifications go to the
 * parent as WM_COMMAND.
 */
#include "CeControlPaint.h"

#include "CeCore.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibLog.h"

namespace Ce::Detail {

// Drawing setup is skipped when BeginPaint gave no DC, but EndPaint still runs in the destructor.
ControlPaint::ControlPaint(HWND hwnd) : m_hwnd(hwnd)
{
    ::BeginPaint(hwnd, &m_ps);
    ::GetClientRect(hwnd, &m_client);
    if (m_ps.hdc) {
        SetBkMode(m_ps.hdc, TRANSPARENT);
        if (HFONT font = GetFont(hwnd))
            m_oldFont = SelectObject(m_ps.hdc, reinterpret_cast<HGDIOBJ>(font));
    }
}

ControlPaint::~ControlPaint()
{
    // The old font is put back before EndPaint, so the DC is returned as it was given.
    if (m_ps.hdc && m_oldFont)
        SelectObject(m_ps.hdc, m_oldFont);
    ::EndPaint(m_hwnd, &m_ps);
}

void FillColour(HDC hdc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void FrameColour(HDC hdc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(hdc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void Text(HDC hdc, const std::wstring& text, RECT rect, UINT format, COLORREF colour)
{
    COLORREF old = SetTextColor(hdc, colour);
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(hdc, old);
}

namespace {

// Runs measure on a DC with the window's font selected and restores the old font; measure must
// accept a null DC.
template <class F> auto WithFontDc(HWND hwnd, F measure)
{
    HDC hdc = ::GetDC(hwnd);
    HGDIOBJ old = nullptr;
    if (hdc)
        if (HFONT font = GetFont(hwnd))
            old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
    auto result = measure(hdc);
    if (hdc && old)
        SelectObject(hdc, old);
    ::ReleaseDC(hwnd, hdc);
    return result;
}

} // namespace

int LineHeight(HWND hwnd)
{
    return WithFontDc(hwnd, [](HDC hdc) {
        TEXTMETRICW tm;
        // 16 pixels is the fallback when there is no DC or the metrics give no positive height.
        if (hdc && GetTextMetricsW(hdc, &tm) && tm.tmHeight > 0)
            return static_cast<int>(tm.tmHeight);
        return 16;
    });
}

int TextWidth(HWND hwnd, const std::wstring& text)
{
    return WithFontDc(hwnd, [&text](HDC hdc) {
        SIZE size;
        if (hdc && GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size))
            return static_cast<int>(size.cx);
        return 0;
    });
}

LRESULT UnsupportedMessage(const char* control, HWND hwnd, UINT message)
{
    QXLOG(2, "%s %p: message 0x%X is not supported", control, static_cast<void*>(hwnd), message);
    return 0;
}

void NotifyParentCommand(HWND hwnd, UINT code)
{
    HWND parent = ::GetParent(hwnd);
    // Only child windows notify; the control id goes in the low word and the code in the high
    // word.
    if (parent && (static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD))
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hwnd)), static_cast<WORD>(code)),
                      reinterpret_cast<LPARAM>(hwnd));
}

} // namespace Ce::Detail
