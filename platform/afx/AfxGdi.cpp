/*
 * Gives the drawing classes handle ownership and a way back from a handle to an object. Owners
 * maps each handle an object has attached to that object: Attach adds the entry, Detach removes
 * it, and DeleteObject deletes a handle only while its object is the registered owner. FromHandle
 * looks in Owners first and otherwise makes a wrapper, kept in Wrappers or DCWrappers until a
 * later lookup finds its handle no longer live. Every map is read and changed under GdiLock, and a
 * CDC owns only the contexts it made itself.
 */
#include "AfxGdi.h"

#include <cwchar>
#include <map>
#include <memory>

#include "GdiLock.h"
#include "GdiObjects.h"

namespace {

// Objects that own a handle, and wrappers made for handles that no object owns.
std::map<HGDIOBJ, CGdiObject*>& Owners()
{
    // Never destroyed: objects with static storage may outlive any map destroyed at exit.
    static auto* owners = new std::map<HGDIOBJ, CGdiObject*>();
    return *owners;
}
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Wrappers()
{
    static auto* wrappers = new std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>();
    return *wrappers;
}
std::map<HDC, std::unique_ptr<CDC>>& DCWrappers()
{
    static auto* wrappers = new std::map<HDC, std::unique_ptr<CDC>>();
    return *wrappers;
}

// A handle counts as live while the drawing layer's object table still finds it; context handles
// are checked the same way.
bool IsLive(HGDIOBJ object) { return QXGdi::ObjectTable::Instance().Find(QXGdi::FromHandle(object)) != nullptr; }

// Wrappers of handles that are gone are dropped when the next one is made.
void PruneWrappers()
{
    auto& wrappers = Wrappers();
    // Erasing destroys the wrapper. Its DeleteObject finds no Owners entry for it, and a CDC
    // wrapper does not own its context, so no handle is deleted here.
    for (auto it = wrappers.begin(); it != wrappers.end();)
        it = IsLive(it->first) ? std::next(it) : wrappers.erase(it);
    auto& dcs = DCWrappers();
    for (auto it = dcs.begin(); it != dcs.end();)
        it = IsLive(it->first) ? std::next(it) : dcs.erase(it);
}

} // namespace

template <class T> T* CGdiObject::FromHandleAs(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    QXGdi::GdiLock lock;
    auto owner = Owners().find(object);
    // An owner of a class other than T answers nullptr rather than a wrapper, and so does a
    // wrapper made earlier as another class.
    if (owner != Owners().end())
        return dynamic_cast<T*>(owner->second);
    auto& wrappers = Wrappers();
    auto it = wrappers.find(object);
    if (it == wrappers.end()) {
        // Pruning runs only here, so a pointer answered earlier stays valid until a later lookup
        // has to make a new wrapper after its handle is gone.
        PruneWrappers();
        auto wrapper = std::make_unique<T>();
        wrapper->m_hObject = object; // a wrapper never deletes what it wraps
        it = wrappers.emplace(object, std::move(wrapper)).first;
    }
    return dynamic_cast<T*>(it->second.get());
}

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    // Releases the handle held so far, if this object owns it, before taking the new one. A null
    // handle returns before this point, so a failed create call keeps the old handle.
    DeleteObject();
    QXGdi::GdiLock lock;
    m_hObject = object;
    // Attaching a handle that another object already owns moves the entry here, and the earlier
    // object's DeleteObject then deletes nothing.
    Owners()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    QXGdi::GdiLock lock;
    HGDIOBJ object = m_hObject;
    auto it = Owners().find(object);
    // Only this object's own entry is removed; the handle is answered either way and this object
    // no longer deletes it.
    if (it != Owners().end() && it->second == this)
        Owners().erase(it);
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    QXGdi::GdiLock lock;
    auto it = Owners().find(m_hObject);
    if (!m_hObject || it == Owners().end() || it->second != this) {
        m_hObject = nullptr; // wrappers and detached objects delete nothing
        return FALSE;
    }
    // Detach runs first so the entry is gone before the handle is deleted; the answer is the
    // system delete's result.
    return ::DeleteObject(Detach());
}

CPen* CPen::FromHandle(HPEN pen) { return FromHandleAs<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return FromHandleAs<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return FromHandleAs<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return FromHandleAs<CBitmap>(bitmap); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // A null dc passes a null context to the system call.
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The old list is destroyed before the new one is created, so a failed Create leaves no list,
    // unlike the attach-based create calls.
    DeleteImageList();
    m_hImageList = ::ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    // A null bitmap answers -1 without calling the system; a null mask passes no mask bitmap.
    return bitmap ? ::ImageList_Add(m_hImageList, *bitmap, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColour)
{
    return bitmap ? ::ImageList_AddMasked(m_hImageList, *bitmap, maskColour) : -1;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT at, UINT style)
{
    return dc ? ::ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), at.x, at.y, style) : FALSE;
}

CDC::~CDC()
{
    // Only a context made by CreateCompatibleDC is deleted; attached and wrapped contexts are left
    // to whoever holds them.
    if (m_ownsDC)
        DeleteDC();
}

BOOL CDC::Attach(HDC hdc)
{
    if (!hdc)
        return FALSE;
    // An attached context is never owned, so it survives this object.
    m_hDC = hdc;
    m_ownsDC = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_ownsDC = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // A null dc asks for a memory context compatible with the screen. The new context is made
    // before the owned one is deleted, so a failure keeps the old one.
    HDC hdc = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!hdc)
        return FALSE;
    if (m_ownsDC)
        DeleteDC();
    m_hDC = hdc;
    m_ownsDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    const BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_ownsDC = false;
    return ok;
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    QXGdi::GdiLock lock;
    // There is no owner lookup for contexts: each context handle gets one wrapper here, separate
    // from any CDC that made or attached it.
    auto& wrappers = DCWrappers();
    auto it = wrappers.find(hdc);
    if (it == wrappers.end()) {
        PruneWrappers();
        auto wrapper = std::make_unique<CDC>();
        wrapper->Attach(hdc);
        it = wrappers.emplace(hdc, std::move(wrapper)).first;
    }
    return it->second.get();
}

// A null pen selects a null handle. The previous object comes back as its owner or a wrapper, or
// as nullptr when the selection fails; the other overloads work the same way.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr))); }
CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int which)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, ::GetStockObject(which));
    if (!previous)
        return nullptr;
    // The previous object is of the stock object's kind.
    if (which == SYSTEM_FONT)
        return CFont::FromHandle(static_cast<HFONT>(previous));
    // WHITE_PEN to NULL_PEN are the stock pens; every other code except SYSTEM_FONT is handled as
    // a brush.
    if (which >= WHITE_PEN && which <= NULL_PEN)
        return CPen::FromHandle(static_cast<HPEN>(previous));
    return CBrush::FromHandle(static_cast<HBRUSH>(previous));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    if (!rect)
        return;
    // A temporary brush is made and deleted for each fill.
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour)
{
    // Width and height become the right and bottom edges: x 10 and width 5 give left 10 and right
    // 15, and FillRect leaves the right edge unfilled, so columns 10 to 14 change.
    const RECT r{x, y, x + width, y + height};
    FillSolidRect(&r, colour);
}

POINT CDC::MoveTo(int x, int y)
{
    POINT previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

SIZE CDC::GetTextExtent(const wchar_t* text, int count) const
{
    SIZE size;
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}

SIZE CDC::GetTextExtent(const wchar_t* text) const
{
    // A null text is measured as zero characters.
    return GetTextExtent(text, text ? static_cast<int>(std::wcslen(text)) : 0);
}
