#pragma once
// A caption item that shows a text: as wide as its text (width mode 0) or a share of the bar
// (width mode 1, GetWidthPercentage percent of it).

#include "QXCaptionItem.h"
#include "QXLibStr.h"

class QXCaptionItemText : public QXCaptionItem {
public:
    QXCaptionItemText();

    virtual void SetText(const QXLib::Str& text);
    virtual QXLib::Str GetText() const { return m_strText; }
    virtual int GetWidthMode() const { return m_nWidthMode; }
    virtual void SetWidthMode(int mode);
    virtual int GetWidthPercentage() const { return 50; }
    virtual UINT GetDrawTextFlags() const { return DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX; }

    void DoPaint(CDC* dc, const RECT& area) override;
    // Width for the bar: the text's width in mode 0, the share of the bar in mode 1.
    int MeasureWidth(CDC* dc, int barWidth);

private:
    QXLib::Str m_strText;
    int m_nWidthMode = 0;
};
