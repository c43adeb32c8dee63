#pragma once
// The busy indicator of operations of open-ended duration. The caller creates it on its stack
// before the work, with a text and a delay, and destroys it afterwards. Its own thread shows
// an animated window once the delay has passed, but only while no query or progress dialog
// is open (the open-dialog count is 0); it hides the window while one is.
//
// The window belongs to the busy thread, which runs its messages and paints it; the
// user-interface thread never touches it.

#include <atomic>
#include <cstdint>

#include "AfxGdi.h"
#include "CWnd.h"
#include "QXLibIlk.h"
#include "QXLibSmartPtrEnabled.h"
#include "QXLibStr.h"
#include "QXLibThread.h"

class AutoPatienceDlg : public QXLib::Thread, public QXLib::SmartPtrEnabled {
public:
    static constexpr int k_nFrames = 8;
    static constexpr UINT k_nFirstFrameId = 521;
    static constexpr int k_nFontSize = 15;
    static constexpr std::uint32_t k_nWaitStepMs = 100;
    static constexpr std::uint32_t k_nFrameMs = 250;
    static constexpr const wchar_t* k_szClassName = L"AutoPatienceDlg";

    AutoPatienceDlg(CWnd* parent, UINT textId, DWORD delayMs);
    ~AutoPatienceDlg() override;

    // Ends the thread (and its window) and gives the parent the activation and focus back.
    virtual void StopAndRestoreFocus();

    // The busy window exists now.
    bool IsShown() const { return m_bShown.load(); }
    // The window's size; set before the window is marked shown.
    SIZE GetWindowSize() const { return SIZE{m_nWidth, m_nHeight}; }
    QXLib::Str GetText() const { return m_strText; }

protected:
    unsigned ThreadFnc() override;

private:
    void ShowBusyWindow();
    void HideBusyWindow();
    void PlaceBusyWindow();
    void Paint();
    static LRESULT BusyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::uint64_t m_nShowTime;
    QXLib::Str m_strText;
    HWND m_hWnd = nullptr;
    QXLib::Str m_strClassName;
    CBitmap m_aFrames[k_nFrames];
    int m_nFrame = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CWnd* m_pParent;
    HWND m_hParent;
    QXLib::Ilk m_ilkSeenCount{1};
    std::atomic<bool> m_bShown{false};
    CFont m_font;
};
