#pragma once
// The caption item in which a measurement page shows the headphone output's state as text.

#include "QXCaptionItemText.h"

class QXCaptionItemAudioInfo : public QXCaptionItemText {
public:
    QXCaptionItemAudioInfo() { SetSmartPtrLabel("QXCaptionItemAudioInfo"); }
};
