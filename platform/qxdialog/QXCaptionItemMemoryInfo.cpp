/*
 * Shows the tracker's allocated bytes in whole kilobytes, truncated (3500 bytes gives "3 kB"); the
 * item starts invisible.
 */
#include "QXCaptionItemMemoryInfo.h"

#include "QXLibMem.h"

QXCaptionItemMemoryInfo::QXCaptionItemMemoryInfo()
{
    SetSmartPtrLabel("QXCaptionItemMemoryInfo");
    SetInvisible();
}

void QXCaptionItemMemoryInfo::CheckForChange()
{
    const auto kb = static_cast<unsigned long long>(QXLib::Mem::Instance()->GetBytesAllocated() / 1024);
    SetText(QXLib::FmtStr(L"%llu kB", kb));
}
