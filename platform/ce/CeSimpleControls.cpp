// Static text, push buttons and progress bars.

#include <algorithm>

#include "CeControlPaint.h"
#include "CeControlProcs.h"
#include "CeCore.h"
#include "CeWinApi.h"
#include "Gdi.h"

namespace Ce::Detail {

namespace {

// GetWindowLong returns a signed LONG; the cast lets the style bits be masked as a DWORD.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }

struct StaticData : ControlData {
    // Only the handle is stored. Nothing here deletes it, and STM_SETIMAGE hands the previous
    // handle back to the caller.
    HBITMAP bitmap = nullptr;
};

// A button clicks on the release of a Space it saw pressed, so the release of a key that
// pressed something else (and moved the focus here) never clicks it.
struct ButtonData : ControlData {
    // Set by a Space press, and cleared by the click that follows or when the focus leaves.
    bool bSpaceDown = false;
};

void PaintStatic(HWND hwnd)
{
    ControlPaint paint(hwnd);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    // The parent may choose the colours, as dialogs do for their statics.
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessage(::GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    RECT rc = paint.Client();
    // A zero reply from the parent falls back to the button-face colour.
    if (brush)
        FillRect(hdc, &rc, brush);
    else
        FillColour(hdc, rc, GetSysColor(COLOR_BTNFACE));
    DWORD style = StyleOf(hwnd);
    // A bitmap static draws only its image, never text. If there is no bitmap, or GetObjectW
    // fails, only the background is filled.
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        auto data = ControlOf<StaticData>(hwnd);
        BITMAP bm;
        if (data && data->bitmap && GetObjectW(reinterpret_cast<HGDIOBJ>(data->bitmap), sizeof(bm), &bm)) {
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(data->bitmap));
            // Centring example: a 100-pixel-wide client with a 60-pixel bitmap gives x = 20. A
            // bitmap larger than the client gets a negative offset and is cropped equally on both
            // sides.
            int x = (style & SS_CENTERIMAGE) ? (rc.right - bm.bmWidth) / 2 : 0;
            int y = (style & SS_CENTERIMAGE) ? (rc.bottom - bm.bmHeight) / 2 : 0;
            BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        return;
    }
    // The text wraps at word boundaries, and an ampersand is drawn literally. Left alignment is
    // the default when neither the centre nor the right type is set.
    UINT format = DT_WORDBREAK | DT_NOPREFIX;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;
    std::wstring text = GetText(hwnd);
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rc, format);
}

void PaintButton(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    // The low four style bits hold the button type. An owner-drawn button paints nothing itself
    // and asks the parent to draw it through WM_DRAWITEM.
    if ((style & 0x0F) == BS_OWNERDRAW) {
        ControlPaint paint(hwnd);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (::GetFocus() == hwnd ? ODS_FOCUS : 0u) | (::IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = paint.Dc();
        dis.rcItem = paint.Client();
        ::SendMessage(::GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    ControlPaint paint(hwnd);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    RECT rc = paint.Client();
    FillColour(hdc, rc, GetSysColor(COLOR_BTNFACE));
    FrameColour(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
    // A disabled button's label is drawn in a fixed mid-grey.
    COLORREF textColour = ::IsWindowEnabled(hwnd) ? GetSysColor(COLOR_BTNTEXT) : 0x00808080;
    // A label wider than the button ends in an ellipsis rather than being cut mid-letter.
    RECT label = rc;
    // Leaves two pixels on each side between the label and the frame.
    InflateRect(&label, -2, 0);
    Text(hdc, GetText(hwnd), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, textColour);
    if (::GetFocus() == hwnd) {
        RECT focus = rc;
        // The focus rectangle sits three pixels inside the frame.
        InflateRect(&focus, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
}

// The default range is 0 to 100, and pos is kept clamped within the range.
struct ProgressData : ControlData {
    int min = 0;
    int max = 100;
    int pos = 0;
};

void PaintProgress(HWND hwnd)
{
    ControlPaint paint(hwnd);
    HDC hdc = paint.Dc();
    auto data = ControlOf<ProgressData>(hwnd);
    if (!hdc || !data)
        return;
    RECT rc = paint.Client();
    FillColour(hdc, rc, GetSysColor(COLOR_WINDOW));
    FrameColour(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
    // Only a range with max above min draws a bar. An empty or reversed range leaves just the
    // frame.
    int span = data->max - data->min;
    if (span > 0) {
        RECT bar = rc;
        InflateRect(&bar, -1, -1);
        // Example: an inner width of 98 with a range of 0 to 100 and a pos of 50 fills 98 * 50 /
        // 100 = 49 pixels.
        bar.right = bar.left + (bar.right - bar.left) * (data->pos - data->min) / span;
        FillColour(hdc, bar, GetSysColor(COLOR_HIGHLIGHT));
    }
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The control data exists only from WM_CREATE on, which is why every other handler checks
        // for null.
        SetControl(hwnd, std::make_shared<StaticData>());
        return 0;
    case WM_PAINT:
        PaintStatic(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills the whole control
    case STM_SETIMAGE: {
        auto data = ControlOf<StaticData>(hwnd);
        // Only bitmaps are accepted; any other image type returns 0 and changes nothing.
        if (!data || wParam != IMAGE_BITMAP)
            return 0;
        HBITMAP old = data->bitmap;
        data->bitmap = reinterpret_cast<HBITMAP>(lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: {
        auto data = ControlOf<StaticData>(hwnd);
        return data ? reinterpret_cast<LRESULT>(data->bitmap) : 0;
    }
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetControl(hwnd, std::make_shared<ButtonData>());
        return 0;
    case WM_PAINT:
        PaintButton(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    // Dropping a pending Space means its later release, in another window, cannot click this
    // button. The repaint removes the focus rectangle.
    case WM_KILLFOCUS:
        if (auto data = ControlOf<ButtonData>(hwnd))
            data->bSpaceDown = false;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    // Repaints to show or hide the focus rectangle, or to switch to the grey disabled label.
    case WM_ENABLE:
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        // Only Space is consumed; other keys go to DefWindowProc.
        if (wParam != VK_SPACE)
            return ::DefWindowProc(hwnd, message, wParam, lParam);
        if (auto data = ControlOf<ButtonData>(hwnd))
            data->bSpaceDown = true;
        return 0;
    // Every key release is swallowed, but only the release of a Space seen pressed here clicks.
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            auto data = ControlOf<ButtonData>(hwnd);
            if (data && data->bSpaceDown) {
                data->bSpaceDown = false;
                NotifyParentCommand(hwnd, BN_CLICKED);
            }
        }
        return 0;
    case BM_CLICK:
        // A programmatic click on a disabled button does nothing.
        if (::IsWindowEnabled(hwnd))
            NotifyParentCommand(hwnd, BN_CLICKED);
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before the switch, so it is null during WM_CREATE and the handlers below check it.
    auto data = ControlOf<ProgressData>(hwnd);
    switch (message) {
    case WM_CREATE:
        SetControl(hwnd, std::make_shared<ProgressData>());
        return 0;
    case WM_PAINT:
        PaintProgress(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        if (!data)
            return 0;
        // The previous range is returned packed as two 16-bit halves, low word min and high word
        // max.
        LRESULT old = MAKELPARAM(static_cast<WORD>(data->min), static_cast<WORD>(data->max));
        if (message == PBM_SETRANGE) {
            // The 16-bit form carries both limits in lParam; for example, 0x00C80000 gives min 0
            // and max 200.
            data->min = LOWORD(static_cast<DWORD_PTR>(lParam));
            data->max = HIWORD(static_cast<DWORD_PTR>(lParam));
        } else {
            data->min = static_cast<int>(wParam);
            data->max = static_cast<int>(lParam);
        }
        // Passing the lower and upper limit in order keeps std::clamp's lo <= hi precondition true
        // even for a reversed range.
        data->pos = std::clamp(data->pos, std::min(data->min, data->max), std::max(data->min, data->max));
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case PBM_SETPOS: {
        if (!data)
            return 0;
        int old = data->pos;
        data->pos = std::clamp(static_cast<int>(wParam), std::min(data->min, data->max), std::max(data->min, data->max));
        // Repaints only when the clamped position actually changed.
        if (old != data->pos)
            ::InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case PBM_GETPOS:
        return data ? data->pos : 0;
    default:
        // Unhandled progress-bar messages just above WM_USER are reported as unsupported instead
        // of being silently defaulted.
        if (message > WM_USER && message < WM_USER + 0x20)
            return UnsupportedMessage("Progress bar", hwnd, message);
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace Ce::Detail
