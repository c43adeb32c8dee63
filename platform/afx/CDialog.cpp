// The class library's dialog: created from a template, modeless or in a modal loop.

#include "CDialog.h"

#include "CeLoop.h"
#include "CeWinApi.h"
#include "CWndCreation.h"
#include "QXLibLog.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

HWND CDialog::CreateFromTemplate(const Ce::DialogTemplate& t, HWND parent, bool modal)
{
    CWndCreation creation(this);
    return Ce::CreateDialogWindow(t, parent, modal);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // A null parent keeps the one given to the constructor; the template id is stored even when
    // the call fails below.
    if (parent)
        m_pParentWnd = parent;
    if (m_hWnd) {
        QXLOG(2, "CDialog::Create(%u): the dialog already has a window", templateId);
        return FALSE;
    }
    Ce::DialogTemplate t;
    if (!Ce::LoadDialogTemplate(templateId, t))
        return FALSE;
    m_bModal = false;
    HWND hwnd = CreateFromTemplate(t, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false);
    if (!hwnd)
        return FALSE;
    // WM_INITDIALOG is sent here, after creation. Its result decides whether the first control
    // gets focus, and the handler may destroy the window, hence the IsWindow check.
    BOOL focusFirst = static_cast<BOOL>(::SendMessage(hwnd, WM_INITDIALOG, 0, 0));
    if (!::IsWindow(hwnd))
        return FALSE;
    // The window stays hidden unless the template asks for WS_VISIBLE, and focus is placed only in
    // that case.
    if (t.style & WS_VISIBLE) {
        ::ShowWindow(hwnd, SW_SHOW);
        if (focusFirst)
            Ce::FocusFirstControl(hwnd);
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd) {
        QXLOG(2, "CDialog::DoModal(%u): the dialog already has a window", m_nIDTemplate);
        return -1;
    }
    Ce::DialogTemplate t;
    if (!Ce::LoadDialogTemplate(m_nIDTemplate, t))
        return -1;
    // Without a parent, the active window owns the dialog; the focus holder is saved so it can be
    // restored after the loop.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    HWND restoreFocus = ::GetFocus();
    // State is reset before creation, so an EndDialog called from OnInitDialog already ends the
    // loop.
    m_bModal = true;
    m_bEndModal = false;
    m_nModalResult = -1;
    HWND hwnd = CreateFromTemplate(t, owner, true);
    if (!hwnd) {
        m_bModal = false;
        return -1;
    }
    Ce::BeginModal(hwnd);
    BOOL focusFirst = static_cast<BOOL>(::SendMessage(hwnd, WM_INITDIALOG, 0, 0));
    // If OnInitDialog ended or destroyed the dialog, the dialog is never shown and the loop below
    // does not run.
    if (::IsWindow(hwnd) && !m_bEndModal) {
        ::ShowWindow(hwnd, SW_SHOW);
        HWND focus = ::GetFocus();
        // The first control gets focus only when OnInitDialog left the focus outside the dialog.
        if (focusFirst && (!focus || (focus != hwnd && !::IsChild(hwnd, focus))))
            Ce::FocusFirstControl(hwnd);
    }
    while (!m_bEndModal && ::IsWindow(hwnd)) {
        int quitCode = 0;
        // PumpOneMessage fails on WM_QUIT. The quit is posted again for the outer loop, and the
        // result becomes -1 whatever EndDialog set.
        if (!Ce::PumpOneMessage(&quitCode)) {
            QXLOG(2, "CDialog::DoModal(%u): WM_QUIT during the modal loop", m_nIDTemplate);
            ::PostQuitMessage(quitCode);
            m_nModalResult = -1;
            break;
        }
    }
    // Modal bookkeeping ends before the window is destroyed; a window that is already gone is
    // skipped.
    Ce::EndModal(hwnd);
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    m_bModal = false;
    if (restoreFocus && ::IsWindow(restoreFocus))
        ::SetFocus(restoreFocus);
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    // A modeless dialog is only hidden, not destroyed, and its code stays readable through
    // GetModalResult.
    if (m_bModal)
        m_bEndModal = true;
    else if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When UpdateData(TRUE) fails, the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // An lParam of 1 means wParam carries the control's handle.
    if (control && control->m_hWnd)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}

// A wParam of 0 moves to the next control; PrevDlgCtrl passes 1 to move to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The handler's result is the focus choice that Create and DoModal read.
        return OnInitDialog();
    case WM_COMMAND:
        // Only a click notification from IDOK or IDCANCEL is handled here; other commands go on to
        // CWnd.
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
            OnCancel();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
