#pragma once
// Where the caption items find their bitmaps: the instrument's system files.

#include "QXLibStr.h"

inline QXLib::Str CaptionBitmapPath(const wchar_t* fileName)
{
    return QXLib::Str(L"\\Internal Disk\\System\\Extensions\\") + fileName;
}
