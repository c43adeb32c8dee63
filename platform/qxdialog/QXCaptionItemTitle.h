#pragma once
// The caption item that shows the page's caption text.

#include "QXCaptionItemText.h"

class QXCaptionItemTitle : public QXCaptionItemText {
public:
    QXCaptionItemTitle();
    void CheckForChange() override;
    void DoPrePaint() override { CheckForChange(); }
};
