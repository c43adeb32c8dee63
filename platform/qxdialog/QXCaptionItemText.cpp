/*
 * Stores a text and a width mode and marks the item changed when either is set. MeasureWidth takes
 * a percentage of the bar in mode 1, and otherwise the text's extent in the item font plus 4
 * pixels.
 */
#include "QXCaptionItemText.h"

QXCaptionItemText::QXCaptionItemText() { SetSmartPtrLabel("QXCaptionItemText"); }

void QXCaptionItemText::SetText(const QXLib::Str& text)
{
    if (text != m_strText) {
        m_strText = text;
        SignalChanged();
    }
}

void QXCaptionItemText::SetWidthMode(int mode)
{
    m_nWidthMode = mode;
    SignalChanged();
}

void QXCaptionItemText::DoPaint(CDC* dc, const RECT& area) { DrawTextW(dc, area, m_strText, GetDrawTextFlags()); }

int QXCaptionItemText::MeasureWidth(CDC* dc, int barWidth)
{
    int width = 0;
    if (m_nWidthMode == 1) {
        // With the default 50 percent, a 240-pixel bar gives 120.
        width = barWidth * GetWidthPercentage() / 100;
    } else if (dc) {
        CFont* font = GetTextFont();
        CFont* old = font ? dc->SelectObject(font) : nullptr;
        width = dc->GetTextExtent(m_strText).cx + 4;
        if (old)
            dc->SelectObject(old);
    }
    if (width != m_nWidth)
        m_nWidth = width;
    return width;
}
