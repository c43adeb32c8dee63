/*
 * Copies the owner dialog's caption before each paint and takes a share of the bar as its width.
 */
#include "QXCaptionItemTitle.h"

#include "QXDialog.h"

QXCaptionItemTitle::QXCaptionItemTitle()
{
    SetSmartPtrLabel("QXCaptionItemTitle");
    SetWidthMode(1);
}

void QXCaptionItemTitle::CheckForChange()
{
    if (GetOwner())
        SetText(GetOwner()->GetCaption());
}
