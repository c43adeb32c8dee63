#pragma once
// Dialog data exchange: binds control objects to a dialog's controls by id, and moves texts
// between members and controls. A missing control id is logged and marks the exchange failed.

#include "CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    bool m_bFail = false;
    void Fail() { m_bFail = true; }
};

// Attaches the control object to the dialog's control with that id (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Moves text between a string member and the control with that id.
void DDX_Text(CDataExchange* dx, int id, CString& value);
