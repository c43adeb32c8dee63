/*
 * Pen, brush, font and bitmap classes get their handle through CGdiObject::Attach, so a successful
 * create call replaces the handle the object held. A lookup from a handle goes through the
 * protected FromHandleAs. CImageList and CDC keep their handles in their own fields, outside that
 * base. CDC's drawing members forward to the system call of the same name on m_hDC, and its
 * SelectObject and GetCurrent members turn the handle that comes back into an object through the
 * classes' FromHandle. None of the classes can be copied.
 */
#pragma once
// The class library's drawing objects over the drawing calls: pens, brushes, fonts, bitmaps,
// image lists and device contexts. Each object owns its handle and deletes it on destruction.
// SelectObject answers the previous object as the class library does: the object that owns
// that handle when there is one, else a wrapper kept while the handle lives.
// Window device contexts (CPaintDC, CClientDC) belong to the window layer, which builds them
// on CDC with BeginPaint and GetDC.

#include "Gdi.h"

class CDC;

// Base of the handle-owning drawing objects. Ownership is recorded per handle, so only the object
// registered for a handle deletes it.
class CGdiObject {
public:
    CGdiObject() = default;
    // Virtual, so a derived object deleted through the base still releases its handle.
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Lets an object be passed wherever a handle is expected.
    operator HGDIOBJ() const { return m_hObject; }
    // Takes ownership of a non-null handle; answers FALSE for null and keeps the current handle.
    BOOL Attach(HGDIOBJ object);
    // Gives up ownership and answers the handle, leaving this object empty.
    HGDIOBJ Detach();
    // TRUE only when this object owned a handle and the system deleted it.
    BOOL DeleteObject();
    // Copies up to bytes of the object's description into out and answers the count written, or 0
    // on failure.
    int GetObject(int bytes, void* out) const { return ::GetObjectW(m_hObject, bytes, out); }

    // A handle written here directly is not registered, so this object never deletes it unless it
    // was attached.
    HGDIOBJ m_hObject = nullptr;

protected:
    // The object that owns a handle, or a wrapper of the class T kept while the handle lives.
    template <class T> static T* FromHandleAs(HGDIOBJ object);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The create result is dropped; check GetSafeHandle to see whether the pen exists.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    // A failed create keeps any earlier pen, because Attach refuses the null handle.
    BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit: a COLORREF does not convert into a brush implicitly.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
    // Answers the bytes copied into font, or 0 when the handle is not a font.
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font);
};

class CBitmap : public CGdiObject {
public:
    // From the program's resource data.
    BOOL LoadBitmap(UINT id) { return Attach(QXGdi::LoadBitmapResource(id)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap);
};

// Not a drawing object: it holds its image-list handle directly and destroys it in the destructor,
// and FromHandle and SelectObject do not apply to it.
class CImageList {
public:
    CImageList() = default;
    virtual ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // cx and cy are the image size, initial is the starting capacity, and grow is how far the list
    // extends when full; an existing list is destroyed first.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Index of the (first) added image, or -1.
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(CBitmap* bitmap, COLORREF maskColour);
    // style takes the image-list drawing flags; a null dc answers FALSE.
    BOOL Draw(CDC* dc, int image, POINT at, UINT style);
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    // An image index of -1 removes every image.
    BOOL Remove(int image) { return ::ImageList_Remove(m_hImageList, image); }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // A handle assigned here is destroyed by DeleteImageList and by the destructor, just like a
    // created one.
    HIMAGELIST m_hImageList = nullptr;
};

// Device context wrapper that deletes only a context it created with CreateCompatibleDC.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // Wraps hdc without taking ownership; null answers FALSE.
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Answers a shared wrapper for hdc that is kept until a later lookup finds the handle no
    // longer live; callers must not delete it.
    static CDC* FromHandle(HDC hdc);

    // Answers the saved state's number, or 0 on failure. RestoreDC takes that number, or a
    // negative count relative to the latest save.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Raw form: answers the previous handle with no object lookup.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int which);
    // Answers the owning object when there is one, else a shared wrapper that must not be deleted.
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    // mode is TRANSPARENT or OPAQUE; the previous mode is answered.
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    // rect must not be null, because its edges are read directly; the same holds for Rectangle
    // with a RECT.
    int IntersectClipRect(const RECT* rect) { return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }

    // A null brush passes a null handle to the system call.
    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    void FillSolidRect(const RECT* rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
    BOOL Rectangle(const RECT* rect) { return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
    POINT MoveTo(int x, int y);
    POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    // A count of -1 draws up to the terminating null, which is what the overload below does.
    int DrawText(const wchar_t* text, int count, RECT* rect, UINT format) { return ::DrawTextW(m_hDC, text, count, rect, format); }
    int DrawText(const wchar_t* text, RECT* rect, UINT format) { return ::DrawTextW(m_hDC, text, -1, rect, format); }
    SIZE GetTextExtent(const wchar_t* text, int count) const;
    SIZE GetTextExtent(const wchar_t* text) const;
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

    // A null src passes no source context, which is allowed only for raster operations that read
    // no source.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight, rop);
    }
    // Source pixels of the key colour are not copied.
    BOOL TransparentImage(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key)
    {
        return ::TransparentImage(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight, key);
    }
    // Passes a driver escape: inputBytes of input go in, and up to outputBytes come back in
    // output.
    int ExtEscape(int escape, int inputBytes, const char* input, int outputBytes, char* output)
    {
        return ::ExtEscape(m_hDC, escape, inputBytes, input, outputBytes, output);
    }

    HDC m_hDC = nullptr;

protected:
    // Whether this object deletes its context (a wrapped window context is released by its owner).
    bool m_ownsDC = false;
};
