/*
 * Loads the ICP bitmap, sizes the item to it and starts hidden until made visible.
 */
#include "QXCaptionItemICP.h"

#include "CaptionItemBitmaps.h"

QXCaptionItemICP::QXCaptionItemICP()
{
    SetSmartPtrLabel("QXCaptionItemICP");
    const QXLib::Str bitmap = CaptionBitmapPath(L"ICP.bmp");
    InitBmpSize(bitmap);
    SetFileName(bitmap);
    SetInvisible();
}
