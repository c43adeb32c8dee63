/*
 * Shows the attached SendraDisplayPort in a plain child window. Each paint sets the port's text
 * height from the screen width, then has the port draw the client area, or fills it white when no
 * port is attached.
 */
#include "DisplayPortWnd.h"

#include "QXWindowPainting.h"
#include "SendraDisplayPort.h"

namespace {
constexpr const wchar_t* kClassName = L"DisplayPortWnd";
}

BOOL DisplayPortWnd::Create(const wchar_t* name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    QXRegisterPlainWindowClass(kClassName);
    // WS_CHILD is always added to the given style.
    return CreateEx(0, kClassName, name, style | WS_CHILD, rect, parent, id);
}

int DisplayPortWnd::TextHeightForScreen()
{
    // A screen 480 pixels or more wide gives 14; 320 gives 11.
    return ::GetSystemMetrics(SM_CXSCREEN) >= 480 ? 14 : 11;
}

LRESULT DisplayPortWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        QXPaintWindow(*this, [this](CDC& dc, const RECT& client) {
            if (m_pPort) {
                m_pPort->SetTextHeight(TextHeightForScreen());
                m_pPort->Draw(dc, client);
            } else {
                dc.FillSolidRect(&client, RGB(255, 255, 255));
            }
        });
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because the paint covers the whole client area.
        return 1;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
