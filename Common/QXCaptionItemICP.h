#pragma once
// Caption item that shows the ICP sensor-power symbol. It starts hidden; the measurement pages
// show it while the sensor supply is in use.

#include "QXCaptionItemBitmapFromFile.h"

class QXCaptionItemICP : public QXCaptionItemBitmapFromFile {
public:
    QXCaptionItemICP();
};
