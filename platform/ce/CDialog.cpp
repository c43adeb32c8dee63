// Dialogs from templates, the dialog window class, modal loops.

#include "CDialog.h"

#include <algorithm>
#include <mutex>

#include "CeCore.h"
#include "CeLoop.h"
#include "Gdi.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Per-dialog control data that remembers the child which last had focus, so WM_SETFOCUS can give
// it back.
struct DialogData : ControlData {
    HWND lastFocus = nullptr;
};

// The installed template loader and the mutex guarding it; Loader() builds the holder on first
// use, so setting and loading may run before anything else exists.
struct LoaderHolder {
    std::mutex mutex;
    Ce::DialogTemplateLoader loader;
};

LoaderHolder& Loader()
{
    static LoaderHolder holder;
    return holder;
}

// Focuses the first tab stop, or the dialog itself when no control takes part in tabbing.
void FocusFirstControl(HWND dialog)
{
    HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    ::SetFocus(first ? first : dialog);
}

} // namespace

namespace Ce {

void SetDialogTemplateLoader(DialogTemplateLoader loader)
{
    std::lock_guard<std::mutex> lock(Loader().mutex);
    Loader().loader = std::move(loader);
}

// The loader is copied under the mutex and called after it is released, so a slow loader does not
// block SetDialogTemplateLoader, and a loader may install another without deadlocking.
bool LoadDialogTemplate(UINT id, DialogTemplate& out)
{
    DialogTemplateLoader loader;
    {
        std::lock_guard<std::mutex> lock(Loader().mutex);
        loader = Loader().loader;
    }
    // Cleared first so a failed load never leaves a partly filled template behind.
    out = DialogTemplate{};
    if (!loader) {
        QXLOG(2, "Dialog template %u: no template loader installed", id);
        return false;
    }
    if (!loader(id, out)) {
        QXLOG(2, "Dialog template %u not found", id);
        return false;
    }
    // The id is stamped here, whatever the loader wrote, so later logs name the requested
    // template.
    out.id = id;
    return true;
}

} // namespace Ce

namespace Ce::Detail {

// Records the control on its parent's DialogData; a parent without that data, such as a plain
// window, is left alone.
void NoteDialogFocus(HWND control)
{
    HWND parent = ::GetParent(control);
    if (!parent)
        return;
    if (auto data = ControlOf<DialogData>(parent))
        data->lastFocus = control;
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    // A nonzero low word of lParam means wParam is the target handle (GotoDlgCtrl passes 1);
    // otherwise a nonzero wParam steps backwards through the tab order from the current focus.
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = ::GetNextDlgTabItem(hwnd, ::GetFocus(), wParam != 0);
        // Focus only moves to a window inside this dialog, so a stray handle is ignored.
        if (target && ::IsChild(hwnd, target))
            ::SetFocus(target);
        return 0;
    }
    // The remembered control wins only while it is alive, still a child and enabled; otherwise
    // focus falls to the first control.
    case WM_SETFOCUS: {
        auto data = ControlOf<DialogData>(hwnd);
        HWND last = data ? data->lastFocus : nullptr;
        if (last && ::IsWindow(last) && ::IsChild(hwnd, last) && ::IsWindowEnabled(last))
            ::SetFocus(last);
        else
            FocusFirstControl(hwnd);
        return 0;
    }
    // Routed as a click on IDCANCEL: the high word is 0, which equals BN_CLICKED, so
    // CDialog::WindowProc calls OnCancel.
    case WM_CLOSE:
        ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
    // Paints the client area in the button-face colour; without a DC it answers 0, so nothing
    // counts as erased.
    case WM_ERASEBKGND: {
        if (!wParam)
            return 0;
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        return 1;
    }
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace Ce::Detail

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

// WS_VISIBLE is stripped so the dialog only appears after WM_INITDIALOG has run.
HWND CDialog::CreateFromTemplate(const Ce::DialogTemplate& t, HWND parent, bool modal)
{
    DWORD style = t.style & ~WS_VISIBLE;
    if (modal)
        style &= ~WS_CHILD; // a modal dialog is a popup owned by its parent
    // g_pCreatingWnd names this object only while the dialog window itself is created; it is
    // cleared before any control is made.
    g_pCreatingWnd = this;
    HWND hwnd = ::CreateWindowEx(t.exStyle, WC_DIALOG, t.caption.c_str(), style, t.rect.left, t.rect.top,
                                 t.rect.right - t.rect.left, t.rect.bottom - t.rect.top, parent, nullptr, nullptr, nullptr);
    g_pCreatingWnd = nullptr;
    if (!hwnd)
        return nullptr;
    // Gives the dialog the focus memory that NoteDialogFocus and WM_SETFOCUS use.
    SetControl(hwnd, std::make_shared<DialogData>());
    // Each control is forced to be a child and gets its id as the menu handle; a control that
    // fails to create is logged and skipped, and the dialog is still returned.
    for (const auto& c : t.controls) {
        HWND control = ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.rect.left,
                                        c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, hwnd,
                                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)), nullptr, nullptr);
        if (!control)
            QXLOG(2, "Dialog template %u: control %d of class '%S' skipped", t.id, c.id, c.className.c_str());
    }
    return hwnd;
}

// Modeless creation. A null parent keeps the one given to the constructor, and an object that
// already has a window is refused.
BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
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
    // The handler may destroy the window, so it is checked before showing; its result decides
    // whether the first control gets focus.
    BOOL focusFirst = static_cast<BOOL>(::SendMessage(hwnd, WM_INITDIALOG, 0, 0));
    if (!::IsWindow(hwnd))
        return FALSE;
    // The dialog is shown only when its template asked for visibility.
    if (t.style & WS_VISIBLE) {
        ::ShowWindow(hwnd, SW_SHOW);
        if (focusFirst)
            FocusFirstControl(hwnd);
    }
    return TRUE;
}

// Runs its own message loop until EndDialog or the window goes away; it returns -1 when the
// template or window fails, or on WM_QUIT.
INT_PTR CDialog::DoModal()
{
    if (m_hWnd) {
        QXLOG(2, "CDialog::DoModal(%u): the dialog already has a window", m_nIDTemplate);
        return -1;
    }
    Ce::DialogTemplate t;
    if (!Ce::LoadDialogTemplate(m_nIDTemplate, t))
        return -1;
    // Without a parent object, the window active at the moment owns the dialog.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    HWND restoreFocus = ::GetFocus();
    m_bModal = true;
    m_bEndModal = false;
    m_nModalResult = -1;
    HWND hwnd = CreateFromTemplate(t, owner, true);
    if (!hwnd) {
        m_bModal = false;
        return -1;
    }
    {
        // Pushed so GetOpenModalDialog reports this dialog while the loop runs; it is removed by
        // handle afterwards, whatever order dialogs end in.
        State& st = GetState();
        Lock lock(st.mutex);
        st.modalStack.push_back(hwnd);
    }
    BOOL focusFirst = static_cast<BOOL>(::SendMessage(hwnd, WM_INITDIALOG, 0, 0));
    // EndDialog called from OnInitDialog skips showing, and the loop below then exits at once.
    if (::IsWindow(hwnd) && !m_bEndModal) {
        ::ShowWindow(hwnd, SW_SHOW);
        HWND focus = ::GetFocus();
        // The first control is focused only when the init handler has not already put focus inside
        // this dialog.
        if (focusFirst && (!focus || (focus != hwnd && !::IsChild(hwnd, focus))))
            FocusFirstControl(hwnd);
    }
    // WM_QUIT is posted again so the outer loop also sees it and ends, and the result becomes -1.
    while (!m_bEndModal && ::IsWindow(hwnd)) {
        int quitCode = 0;
        if (!Ce::PumpOneMessage(&quitCode)) {
            QXLOG(2, "CDialog::DoModal(%u): WM_QUIT during the modal loop", m_nIDTemplate);
            ::PostQuitMessage(quitCode);
            m_nModalResult = -1;
            break;
        }
    }
    {
        State& st = GetState();
        Lock lock(st.mutex);
        auto& stack = st.modalStack;
        stack.erase(std::remove(stack.begin(), stack.end(), hwnd), stack.end());
    }
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    m_bModal = false;
    // Gives focus back to the window that held it before the dialog opened, if it still exists.
    if (restoreFocus && ::IsWindow(restoreFocus))
        ::SetFocus(restoreFocus);
    return m_nModalResult;
}

// A modal dialog only raises the flag that the loop in DoModal checks; a modeless one is hidden,
// not destroyed.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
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

// When validation fails, the dialog stays open.
void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control && control->m_hWnd)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}

// wParam 0 steps forward through the tab order, and 1 (in PrevDlgCtrl) steps backward.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

// OK and Cancel clicks go to the overridable handlers; everything else falls through to CWnd.
LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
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
