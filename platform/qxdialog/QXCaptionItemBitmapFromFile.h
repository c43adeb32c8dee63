#pragma once
// A caption item that shows a bitmap file (a device path); its size is that of the largest of
// the bitmaps it may show, so the bar does not move when the bitmap changes.

#include <vector>

#include "QXCaptionItem.h"
#include "QXLibStr.h"

class QXCaptionItemBitmapFromFile : public QXCaptionItem {
public:
    QXCaptionItemBitmapFromFile();

    virtual void SetFileName(const QXLib::Str& fileName);
    virtual QXLib::Str GetFileName() const { return m_strFileName; }
    // Size from several files; their sizes also go to sizes (width, height pairs) when given.
    virtual bool InitBmpSize(int count, const wchar_t* const* fileNames, SIZE* sizes);
    virtual bool InitBmpSize(int count, const wchar_t* const* fileNames);
    virtual bool InitBmpSize(const wchar_t* fileName);

    void DoPaint(CDC* dc, const RECT& area) override;

private:
    QXLib::Str m_strFileName;
};
