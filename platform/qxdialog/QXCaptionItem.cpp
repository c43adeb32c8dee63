/*
 * Implements the base caption item. The visibility and enabled setters mark the item changed only
 * when the value differs, while SetSize always marks it. Paint records the item's area, clears the
 * mark and draws EraseArea and then DoPaint inside a clip. Colours and the font come from the
 * owning page, with fixed defaults when there is no owner.
 */
#include "QXCaptionItem.h"

#include "QXDialog.h"

const int QXCaptionItem::k_nItemSpacing = 2;

namespace {
constexpr COLORREF kDefaultBackground = RGB(0, 32, 128);
constexpr COLORREF kDefaultText = RGB(255, 255, 255);
} // namespace

QXCaptionItem::QXCaptionItem() { SetSmartPtrLabel("QXCaptionItem"); }

QXCaptionItem::~QXCaptionItem() = default;

void QXCaptionItem::SetVisible()
{
    if (!m_bVisible)
        SignalChanged();
    m_bVisible = true;
}

void QXCaptionItem::SetInvisible()
{
    if (m_bVisible)
        SignalChanged();
    m_bVisible = false;
}

void QXCaptionItem::Enable()
{
    if (!m_bEnabled)
        SignalChanged();
    m_bEnabled = true;
}

void QXCaptionItem::Disable()
{
    if (m_bEnabled)
        SignalChanged();
    m_bEnabled = false;
}

void QXCaptionItem::SetSize(int width, int height)
{
    // Negative sizes are clamped to zero.
    m_nWidth = width < 0 ? 0 : width;
    m_nHeight = height < 0 ? 0 : height;
    SignalChanged();
}

void QXCaptionItem::Paint(CDC* dc, const RECT& area)
{
    m_rcArea = area;
    // The mark is cleared even when nothing is drawn (no DC, or the item is invisible), so a
    // hidden item does not stay marked as changed.
    m_bChanged = false;
    if (!dc || !m_bVisible)
        return;
    // Saving the DC state keeps this item's narrowed clip from leaking into later items drawn on
    // the same DC.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&area);
    EraseArea(dc, area);
    DoPaint(dc, area);
    dc->RestoreDC(saved);
}

void QXCaptionItem::DoPaint(CDC*, const RECT&) {}

void QXCaptionItem::DrawTextW(CDC* dc, const RECT& area, const wchar_t* text, UINT flags)
{
    if (!dc || !text)
        return;
    CFont* font = GetTextFont();
    // A font is selected only if the owner supplies one, and the previous font is restored
    // afterwards.
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    // Disabled items draw in grey, whatever the owner's text colour.
    dc->SetTextColor(m_bEnabled ? GetTextCol() : RGB(128, 128, 128));
    RECT r = area;
    dc->DrawText(text, &r, flags);
    if (old)
        dc->SelectObject(old);
}

void QXCaptionItem::DrawBitmapHandle(CDC* dc, const RECT& area, HBITMAP bitmap)
{
    BITMAP info;
    if (!dc || !bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    HGDIOBJ old = mem.SelectObject(bitmap);
    // Centring example: an area 100 wide with a bitmap 20 wide gives x = left + 40. A bitmap
    // larger than the area gives a negative offset and overhangs both sides equally.
    const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
    const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
    dc->TransparentImage(x, y, info.bmWidth, info.bmHeight, &mem, 0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255));
    mem.SelectObject(old);
}

void QXCaptionItem::DrawBitmap(CDC* dc, const RECT& area, const wchar_t* fileName)
{
    // The loaded bitmap is deleted after drawing. A failed load gives null, which DrawBitmapHandle
    // ignores.
    HBITMAP bitmap = ::SHLoadDIBitmap(fileName);
    DrawBitmapHandle(dc, area, bitmap);
    if (bitmap)
        ::DeleteObject(bitmap);
}

void QXCaptionItem::DrawBitmap(CDC* dc, const RECT& area, int bitmapId)
{
    HBITMAP bitmap = QXGdi::LoadBitmapResource(static_cast<unsigned>(bitmapId));
    DrawBitmapHandle(dc, area, bitmap);
    if (bitmap)
        ::DeleteObject(bitmap);
}

COLORREF QXCaptionItem::GetBkgCol() const { return m_pOwner ? m_pOwner->GetPartColour(1) : kDefaultBackground; }

COLORREF QXCaptionItem::GetTextCol() const { return m_pOwner ? m_pOwner->GetPartColour(0) : kDefaultText; }

CFont* QXCaptionItem::GetTextFont() const { return m_pOwner ? m_pOwner->GetCaptionFont() : nullptr; }

void QXCaptionItem::EraseArea(CDC* dc, const RECT& area)
{
    if (dc)
        dc->FillSolidRect(&area, GetBkgCol());
}
