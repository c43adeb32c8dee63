/*
 * Shows a start-up window over the whole screen with a title and a status line, held in one
 * process-wide instance. ShowSplashScreen creates the window on first use and afterwards only
 * replaces the title; SetStatusMsg changes the status line only while an instance exists. Each
 * change repaints at once through Redraw. HideSplashScreen destroys the window and drops the
 * instance, so a later show creates a new one.
 */
#include "QXSplash.h"

#include <mutex>

#include "AfxGdi.h"
#include "CWnd.h"
#include "QXDialog.h"
#include "QXLibLog.h"
#include "QXWindowPainting.h"

namespace {

// GetItemColour indexes these by item - 1; the third fills the splash background and the second
// colours its text.
constexpr COLORREF kItemColours[3] = {RGB(236, 236, 236), RGB(255, 255, 255), RGB(0, 32, 128)};
constexpr const wchar_t* kClassName = L"QXSplash";

class SplashWnd : public CWnd {
public:
    QXLib::Str text;
    QXLib::Str status;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        QXPaintWindow(*this, [this](CDC& dc, const RECT& client) { Draw(dc, client); });
        return 0;
    }

private:
    void Draw(CDC& dc, const RECT& client)
    {
        const int h = client.bottom - client.top;
        dc.FillSolidRect(&client, kItemColours[2]);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kItemColours[1]);
        CFont title, line;
        // Font sizes follow the client height: a 480-pixel screen gives a 48-pixel bold title and
        // a 30-pixel status font, both created again on every paint.
        QXDialog::CreateDataCollFont(title, h / 10, 1, 0, 0);
        QXDialog::CreateDataCollFont(line, h / 16, 0, 0, 0);
        CFont* old = dc.SelectObject(&title);
        // The title is centred on one line in the top two thirds and the status is word-wrapped in
        // the bottom third, each with 4 pixels of side margin.
        RECT top{client.left + 4, client.top, client.right - 4, client.top + h * 2 / 3};
        dc.DrawText(text, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(&line);
        RECT bottom{client.left + 4, client.top + h * 2 / 3, client.right - 4, client.bottom};
        dc.DrawText(status, &bottom, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        dc.SelectObject(old);
    }
};

std::unique_ptr<SplashWnd>& Splash()
{
    // A function-local static, so the pointer exists from the first call on, with no dependence on
    // the order in which statics are initialised.
    static std::unique_ptr<SplashWnd> splash;
    return splash;
}


void Redraw()
{
    auto& splash = Splash();
    if (!splash || !splash->m_hWnd)
        return;
    splash->Invalidate(FALSE);
    // UpdateWindow paints at once instead of waiting for a queued WM_PAINT.
    splash->UpdateWindow();
}

} // namespace

void QXSplash::ShowSplashScreen(const wchar_t* text)
{
    auto& splash = Splash();
    if (!splash) {
        QXRegisterPlainWindowClass(kClassName);
        splash = std::make_unique<SplashWnd>();
        int width = 0, height = 0;
        QXDialog::GetScreenDimensions(width, height);
        const RECT rect{0, 0, width, height};
        if (!splash->CreateEx(WS_EX_TOPMOST, kClassName, L"", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) {
            QXLOG(2, "Splash screen not created");
            // A window that failed to be created is dropped, so IsShown stays false and the next
            // show tries again.
            splash.reset();
            return;
        }
    }
    splash->text = text ? text : L"";
    Redraw();
}

void QXSplash::SetStatusMsg(const wchar_t* text)
{
    auto& splash = Splash();
    if (!splash)
        return;
    splash->status = text ? text : L"";
    Redraw();
}

COLORREF QXSplash::GetItemColour(int item) { return item >= 1 && item <= 3 ? kItemColours[item - 1] : 0; }

void QXSplash::HideSplashScreen()
{
    auto& splash = Splash();
    // IsWindow guards against a window already destroyed elsewhere; the object is reset in either
    // case, so IsShown then reports false.
    if (splash && ::IsWindow(splash->m_hWnd))
        splash->DestroyWindow();
    splash.reset();
}

bool QXSplash::IsShown() { return Splash() != nullptr; }

QXLib::Str QXSplash::GetText() { return Splash() ? Splash()->text : QXLib::Str(); }

QXLib::Str QXSplash::GetStatusMsg() { return Splash() ? Splash()->status : QXLib::Str(); }
