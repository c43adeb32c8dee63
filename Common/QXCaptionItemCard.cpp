#include "QXCaptionItemCard.h"

#include "CaptionItemBitmaps.h"
#include "QXLibFileSys.h"

namespace {

bool IsCardPresent()
{
    return QXLib::FileSys::IsFolder(L"\\Storage Card") || QXLib::FileSys::IsFolder(L"\\SD Card");
}

} // namespace

QXCaptionItemCard::QXCaptionItemCard()
{
    SetSmartPtrLabel("QXCaptionItemCard");
    const QXLib::Str bitmap = CaptionBitmapPath(L"SDCard.bmp");
    InitBmpSize(bitmap);
    SetFileName(bitmap);
    CheckForChange();
}

void QXCaptionItemCard::CheckForChange()
{
    if (IsCardPresent())
        SetVisible();
    else
        SetInvisible();
}

void QXCaptionItemCard::DoPrePaint() { CheckForChange(); }
