/*
 * Holds the path of a bitmap file and paints it through DrawBitmap. InitBmpSize loads each
 * candidate file once and reads its pixel size. It then sets the item to the largest width and
 * largest height among them, so the item keeps one size whichever file SetFileName picks later.
 */
#include "QXCaptionItemBitmapFromFile.h"

#include <algorithm>

#include "QXLibLog.h"

QXCaptionItemBitmapFromFile::QXCaptionItemBitmapFromFile() { SetSmartPtrLabel("QXCaptionItemBitmapFromFile"); }

void QXCaptionItemBitmapFromFile::SetFileName(const QXLib::Str& fileName)
{
    // An equal path returns without SignalChanged, so setting the same name again does not mark
    // the item changed.
    if (fileName != m_strFileName) {
        m_strFileName = fileName;
        SignalChanged();
    }
}

bool QXCaptionItemBitmapFromFile::InitBmpSize(int count, const wchar_t* const* fileNames, SIZE* sizes)
{
    int width = 0, height = 0;
    // True only when a list is given, it is non-empty and every file loads; a null list or a count
    // of 0 sets the size to 0 by 0.
    bool all = fileNames != nullptr && count > 0;
    for (int i = 0; fileNames && i < count; ++i) {
        SIZE size;
        HBITMAP bitmap = ::SHLoadDIBitmap(fileNames[i]);
        BITMAP info;
        if (bitmap && ::GetObjectW(bitmap, sizeof(info), &info)) {
            size.cx = info.bmWidth;
            size.cy = info.bmHeight;
        } else {
            QXLOG(2, L"Caption bitmap missing: %s", fileNames[i] ? fileNames[i] : L"");
            all = false;
        }
        if (bitmap)
            ::DeleteObject(bitmap);
        if (sizes)
            sizes[i] = size;
        // Width and height are maximised separately: files of 10×40 and 30×20 give 30×40.
        width = std::max<int>(width, size.cx);
        height = std::max<int>(height, size.cy);
    }
    SetSize(width, height);
    return all;
}

bool QXCaptionItemBitmapFromFile::InitBmpSize(int count, const wchar_t* const* fileNames)
{
    return InitBmpSize(count, fileNames, nullptr);
}

bool QXCaptionItemBitmapFromFile::InitBmpSize(const wchar_t* fileName)
{
    const wchar_t* names[] = {fileName};
    return InitBmpSize(1, names, nullptr);
}

void QXCaptionItemBitmapFromFile::DoPaint(CDC* dc, const RECT& area)
{
    if (m_strFileName.IsValid())
        DrawBitmap(dc, area, m_strFileName);
}
