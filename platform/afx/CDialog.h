#pragma once
// The class library's dialog, created from a template by id: modeless (Create) or modal
// (DoModal, a nested message loop that keeps every window's posted, paint and timer
// messages flowing while keyboard input goes to the dialog).

#include "CWnd.h"
#include "CeDialogTemplate.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    using CWnd::Create;
    // Modeless: creates the window (and controls), runs OnInitDialog, shows it when the
    // template says visible. False when the template is unknown or the window failed.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: the end code given to EndDialog; -1 when the dialog could not be created or the
    // loop met WM_QUIT (which is posted again for the outer loop).
    virtual INT_PTR DoModal();
    // Ends a modal loop with the code; on a dialog without a window only sets the code.
    virtual void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    bool IsModal() const { return m_bModal; }
    int GetModalResult() const { return m_nModalResult; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    HWND CreateFromTemplate(const Ce::DialogTemplate& t, HWND parent, bool modal);

private:
    int m_nModalResult = -1;
    bool m_bModal = false;
    bool m_bEndModal = false;
};
