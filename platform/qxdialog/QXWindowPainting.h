#pragma once
// What the dialog library's own windows (caption bar, scroller, splash) share: a plain window
// class registered once by name, and a paint handler that hands a CDC to a drawing function.

#include "AfxGdi.h"
#include "CWnd.h"

// Registers a window class whose messages all go to the window's CWnd object.
void QXRegisterPlainWindowClass(const wchar_t* className);

// The look of a box over a page (message box, progress): a frame and, along its top, a title
// strip of the caption-bar height in the caption colours with the title in the given font.
int QXBoxTitleHeight();
void QXPaintBoxFrame(CDC& dc, const RECT& client, const wchar_t* title, CFont* font, COLORREF textColour,
                     COLORREF stripColour);
// Grows a box upwards by the title strip; its controls keep their places below the strip.
void QXMakeRoomForTitle(CWnd& box);

// Answers WM_PAINT: draw(dc, clientRect) inside BeginPaint / EndPaint.
template <class Draw> void QXPaintWindow(CWnd& wnd, Draw draw)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(wnd.m_hWnd, &ps);
    if (hdc) {
        CDC dc;
        dc.Attach(hdc);
        RECT client;
        wnd.GetClientRect(&client);
        draw(dc, client);
        dc.Detach();
    }
    ::EndPaint(wnd.m_hWnd, &ps);
}
