#pragma once
// Caption item that shows the main battery: a charging symbol while charging, else one of four
// charge bitmaps chosen from the level rounded to a multiple of 5 percent.

#include "QXCaptionItemBitmapFromFile.h"

class QXCaptionItemBattery : public QXCaptionItemBitmapFromFile {
public:
    QXCaptionItemBattery();

    void CheckForChange() override;
    void DoPrePaint() override;

    // The level of source 0 rounded to a multiple of 5 (a remainder of 2 or more rounds up),
    // 0 when unknown, at most 100.
    virtual int GetBatteryPercent();
    // Full device path of the bitmap for the battery's state now.
    virtual QXLib::Str GetBitmapName();
};
