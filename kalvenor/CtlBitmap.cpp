// CtlBitmap: a BMP file stretched over a static control.

#include "CtlBitmap.h"

#include "AfxGdi.h"
#include "CeWindowDC.h"
#include "QXLibLog.h"
#include "QXLibMem.h"

namespace Kalvenor {

namespace {
// Every control made by Create gets this same child id.
constexpr UINT k_nControlId = 0xFFFF;
}

// Releases the GDI bitmap that Load read, if there is one.
CtlBitmap::~CtlBitmap() { FreeBitmap(); }

// Fails without making a window when the parent is not a live window. The control takes the
// parent's client rectangle as it is at this moment.
bool CtlBitmap::Create(CWnd* pParent, const QXLib::Str& fileName, int nLoadMode)
{
    if (!QXLib::_IsValidPtr(pParent) || !::IsWindow(pParent->GetSafeHwnd()))
        return false;
    RECT rect;
    pParent->GetClientRect(&rect);
    return Create(pParent, fileName, WS_VISIBLE, rect, nLoadMode);
}

bool CtlBitmap::Create(CWnd* pParent, const QXLib::Str& fileName, DWORD dwStyle, const RECT& rect, int nLoadMode)
{
    if (!QXLib::_IsValidPtr(pParent) || !::IsWindow(pParent->GetSafeHwnd()))
        return false;
    // WS_CHILD and SS_BITMAP are added to any style the caller gives.
    if (!CStatic::Create(L"", dwStyle | WS_CHILD | SS_BITMAP, rect, pParent, k_nControlId))
        return false;
    m_strFileName = fileName;
    m_nLoadMode = nLoadMode;
    // Cleared so that with eLoadAtFirstPaint a re-created control reads its file again at its next
    // paint.
    m_bLoaded = false;
    if (m_nLoadMode == eLoadAtCreate)
        Load();
    return true;
}

void CtlBitmap::FreeBitmap()
{
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
}

// The flag is set even when the read fails, so a bad file is not read again at each paint;
// HasBitmap tells whether the read worked.
void CtlBitmap::Load()
{
    FreeBitmap();
    m_hBitmap = ::SHLoadDIBitmap(m_strFileName);
    m_bLoaded = true;
}

// The whole picture is stretched to the client rectangle, so its aspect ratio is not kept; with no
// picture the area is painted white.
void CtlBitmap::Paint()
{
    CPaintDC dc(this);
    QXLOG(0, "Paint CtlBitmap");
    if (m_nLoadMode == eLoadAtFirstPaint && !m_bLoaded) {
        QXLOG(0, "Load image now");
        Load();
    }
    RECT rect;
    GetClientRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    QXLOG(0, "Paint bmp %d x %d at (%d, %d)", width, height, rect.left, rect.top);
    BITMAP info{};
    if (m_hBitmap == nullptr || ::GetObject(m_hBitmap, sizeof(info), &info) == 0) {
        dc.FillSolidRect(&rect, RGB(255, 255, 255));
        return;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) {
        QXLOG_VERIFY();
        return;
    }
    HGDIOBJ old = memory.SelectObject(m_hBitmap);
    if (!dc.StretchBlt(rect.left, rect.top, width, height, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY))
        QXLOG_VERIFY();
    // Putting the old object back leaves the bitmap unselected, because GDI cannot delete a bitmap
    // that is still selected into a DC, and FreeBitmap needs to delete it.
    memory.SelectObject(old);
}

LRESULT CtlBitmap::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_PAINT is handled completely here, and the base class never sees it.
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

} // namespace Kalvenor
