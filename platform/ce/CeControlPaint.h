#pragma once
// Internal: the drawing that the built-in controls share.

#include <string>

#include "CeTypes.h"

namespace Ce::Detail {

// A paint of the control's invalid area with its font selected and a transparent background;
// the DC is null when nothing can be drawn.
class ControlPaint {
public:
    explicit ControlPaint(HWND hwnd);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC Dc() const { return m_ps.hdc; }
    RECT Client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps;
    RECT m_client;
    HGDIOBJ m_oldFont = nullptr;
};

void FillColour(HDC hdc, const RECT& rect, COLORREF colour);
void FrameColour(HDC hdc, const RECT& rect, COLORREF colour);
void Text(HDC hdc, const std::wstring& text, RECT rect, UINT format, COLORREF colour);
// Height of one line of text in the window's font.
int LineHeight(HWND hwnd);
// Width of text in the window's font.
int TextWidth(HWND hwnd, const std::wstring& text);
// A control message this layer does not implement: logged, answered 0.
LRESULT UnsupportedMessage(const char* control, HWND hwnd, UINT message);
// Tells the parent (WM_COMMAND with the control's id and a notification code).
void NotifyParentCommand(HWND hwnd, UINT code);

} // namespace Ce::Detail
