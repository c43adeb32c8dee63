/*
 * Wraps a progress bar window made with the progress class; range and position are set and read by
 * sending messages to it.
 */
#pragma once
// Progress bar (range 0..100 unless set).

#include "CWnd.h"

class CProgressCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create(PROGRESS_CLASS, L"", style, rect, parent, id); }
    void SetRange(short lower, short upper)
    {
        // Each bound is cut to 16 bits and packed low and high into LPARAM; SetRange32 passes full
        // ints instead.
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    // Returns the previous position.
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
};
