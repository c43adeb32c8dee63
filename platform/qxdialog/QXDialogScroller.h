#pragma once
// A text in its own colours and font. In a window with room for several lines it is broken
// into lines when they fit; otherwise it is one line that scrolls sideways, in steps on a
// timer, when it is wider than its window, and stands still when it is not.

#include "AfxGdi.h"
#include "CWnd.h"
#include "QXLibStr.h"

class QXDialogScroller : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, const RECT& rect, DWORD style, const wchar_t* text, COLORREF textColour,
                COLORREF backColour, CFont* font);
    // Binds to an existing control of a dialog (a template's placeholder) by subclassing it.
    BOOL AttachToControl(CWnd* control, COLORREF textColour, COLORREF backColour, CFont* font);

    void SetText(const wchar_t* text);
    QXLib::Str GetText() const { return m_strText; }
    void SetColours(COLORREF textColour, COLORREF backColour);
    void SetTextFont(CFont* font);
    // Pixels the text is moved to the left now.
    int GetScrollOffset() const { return m_nOffset; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static constexpr UINT_PTR k_nScrollTimer = 0x5C01;
    static constexpr UINT k_nScrollMs = 150;
    static constexpr int k_nScrollStep = 2;
    // Steps the text rests at its start before it moves again.
    static constexpr int k_nRestSteps = 8;

private:
    void Restart();
    void Step();
    void Paint();
    int TextWidth();
    int WrappedHeight(const RECT& client);

    QXLib::Str m_strText;
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_backColour = RGB(255, 255, 255);
    HFONT m_hFont = nullptr;
    int m_nOffset = 0;
    int m_nRest = 0;
    int m_nWrappedHeight = 0; // the lines' height when broken into lines, else 0
};
