#pragma once
// The caption item of the memory-usage debugging mode: the bytes the program holds in the
// foundation library's memory tracker, in kilobytes.

#include "QXCaptionItemText.h"

class QXCaptionItemMemoryInfo : public QXCaptionItemText {
public:
    QXCaptionItemMemoryInfo();
    void CheckForChange() override;
    void DoPrePaint() override { CheckForChange(); }
};
