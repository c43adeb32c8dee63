#pragma once
// Caption item that shows a card symbol while a storage card or an SD card is inserted. It
// checks on every tick, also while hidden, so an inserted card appears by itself.

#include "QXCaptionItemBitmapFromFile.h"

class QXCaptionItemCard : public QXCaptionItemBitmapFromFile {
public:
    QXCaptionItemCard();

    void CheckForChange() override;
    void DoPrePaint() override;
};
