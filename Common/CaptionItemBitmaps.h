#pragma once
// Where the caption items find their bitmaps: the instrument's system files.

#include "QXLibDeviceFolders.h"
#include "QXLibStr.h"

inline QXLib::Str CaptionBitmapPath(const wchar_t* fileName)
{
    return QXLib::Str(QXLib::Device::k_szExtensionsFolder) + L"\\" + fileName;
}
