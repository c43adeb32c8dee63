#pragma once
// The modeless progress dialog of long operations with a known end: a caption, a text and a
// bar in percent. Its owner creates, advances and destroys it; a newer progress dialog or a
// power cycle also ends it.
//
// It also keeps the program-wide count of open query and progress dialogs: the busy
// indicator shows only while that count is 0.

#include "AfxGdi.h"
#include "CDialog.h"
#include "CProgressCtrl.h"
#include "CeString.h"

class PatienceDlg : public CDialog {
public:
    static constexpr UINT k_nTemplateId = 110;
    static constexpr int k_nProgressControlId = 1032;
    static constexpr int k_nTextControlId = 1033;
    static constexpr int k_nFontSize = 10;

    explicit PatienceDlg(CWnd* parent = nullptr);
    ~PatienceDlg() override;

    // Creates and shows the dialog; false when its window could not be made.
    bool Create(CWnd* parent, const wchar_t* caption, const wchar_t* text, WORD percent);
    // Percent above 100 shows 100.
    void SetProgress(DWORD percent);
    // Destroys the window and gives the parent the activation and the focus back.
    BOOL DestroyWindow() override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    virtual void OnPowerCycled();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static void IncDialogCount();
    static void DecDialogCount();
    static int GetDialogCount();
    // The progress dialog shown now, or null.
    static PatienceDlg* GetCurrent() { return c_pCurrent; }

    int GetProgress() const { return m_progress.m_hWnd ? m_progress.GetPos() : 0; }

protected:
    using CDialog::Create;

private:
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnPowerCycledMessage(WPARAM sequence);
    void ReleaseDialogCount();

    CProgressCtrl m_progress;
    CString m_strText;
    CWnd* m_pParent;
    CFont m_font;
    HWND m_hParent = nullptr;
    bool m_bCounted = false;

    static PatienceDlg* c_pCurrent;
};
