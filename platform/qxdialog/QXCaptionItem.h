#pragma once
// A caption item: a small part of a page's caption bar that draws a bitmap or a text and
// checks on every tick of the bar whether its content changed. Items are reference counted
// and owned by the page's caption item list; the bar lays them out from its right edge.

#include "AfxGdi.h"
#include "QXLibSmartPtrEnabled.h"

class QXDialog;

class QXCaptionItem : public QXLib::SmartPtrEnabled {
public:
    // Pixels between neighbouring items.
    static const int k_nItemSpacing;

    QXCaptionItem();
    ~QXCaptionItem() override;

    virtual void SetVisible();
    virtual void SetInvisible();
    virtual bool IsVisible() const { return m_bVisible; }
    virtual void Enable();
    virtual void Disable();
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetOwner(QXDialog* owner) { m_pOwner = owner; }
    // Draws the item at its place in the bar when it is visible; clears the changed mark.
    virtual void Paint(CDC* dc, const RECT& area);
    // Brings the content up to date (the clock's text, the battery's bitmap); base: nothing.
    virtual void CheckForChange() {}
    virtual RECT GetItemPaintArea() const { return m_rcArea; }
    virtual void DoPaint(CDC* dc, const RECT& area);
    // Called on every tick of the bar, visible or not; base: nothing.
    virtual void DoPrePaint() {}
    virtual void SignalChanged() { m_bChanged = true; }
    // Width the item takes in the bar (its size plus its spacing).
    virtual int GetXOffset() const { return m_nWidth + m_nSpacing; }
    virtual void DrawTextW(CDC* dc, const RECT& area, const wchar_t* text, UINT flags);
    // A bitmap file (device path) drawn centred, white as the transparent colour.
    virtual void DrawBitmap(CDC* dc, const RECT& area, const wchar_t* fileName);
    // A bitmap of the resource data by id.
    virtual void DrawBitmap(CDC* dc, const RECT& area, int bitmapId);
    virtual QXDialog* GetOwner() const { return m_pOwner; }
    virtual COLORREF GetBkgCol() const;
    virtual COLORREF GetTextCol() const;
    virtual CFont* GetTextFont() const;
    virtual void EraseArea(CDC* dc, const RECT& area);
    virtual bool HasChanged() const { return m_bChanged; }

    void SetSpacing(int spacing) { m_nSpacing = spacing; SignalChanged(); }
    int GetSpacing() const { return m_nSpacing; }
    void SetSize(int width, int height);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    void DrawBitmapHandle(CDC* dc, const RECT& area, HBITMAP bitmap);

    QXDialog* m_pOwner = nullptr;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bChanged = true;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSpacing = k_nItemSpacing;
    RECT m_rcArea;
};
