/*
 * Shows the card bitmap only while a storage-card or SD-card folder exists; the constructor sets
 * the first visibility, and every pre-paint checks again.
 */
#include "QXCaptionItemCard.h"

#include "CaptionItemBitmaps.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"

namespace {

bool IsCardPresent()
{
    return QXLib::FileSys::IsFolder(QXLib::Device::k_szStorageCard) || QXLib::FileSys::IsFolder(QXLib::Device::k_szSdCard);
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
