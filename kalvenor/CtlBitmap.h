#pragma once
// CtlBitmap: a static control that shows a BMP file stretched over its whole client area - the
// machine picture of the results page's graphics mode. The file is read by the drawing layer's
// checked BMP reader: a missing or malformed picture shows nothing.

#include "CStatic.h"
#include "QXLibStr.h"

namespace Kalvenor {

class CtlBitmap : public CStatic {
public:
    enum LoadMode : int { eLoadAtCreate = 0, eLoadAtFirstPaint = 1 };

    CtlBitmap() = default;
    ~CtlBitmap() override;

    using CStatic::Create;
    // A visible child over the parent's client rectangle.
    bool Create(CWnd* pParent, const QXLib::Str& fileName, int nLoadMode);
    bool Create(CWnd* pParent, const QXLib::Str& fileName, DWORD dwStyle, const RECT& rect, int nLoadMode);

    bool IsLoaded() const { return m_bLoaded; }
    // Whether a picture was read.
    bool HasBitmap() const { return m_hBitmap != nullptr; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Load();
    void FreeBitmap();
    void Paint();

    int m_nLoadMode = eLoadAtCreate;
    QXLib::Str m_strFileName;
    HBITMAP m_hBitmap = nullptr;
    bool m_bLoaded = false;
};

} // namespace Kalvenor
