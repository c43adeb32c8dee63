#pragma once
// Caption item that shows the local time: the time alone on the small screen, the date and
// the time in the user's date format on the wide screen.

#include "QXCaptionItemText.h"

class QXCaptionItemTime : public QXCaptionItemText {
public:
    QXCaptionItemTime();

    void CheckForChange() override;
    void DoPrePaint() override;

    // The QXLib::Time format for the screen mode and the common date format.
    virtual const wchar_t* GetTimeFormat();
};
