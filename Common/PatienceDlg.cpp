/*
 * A modeless progress box that counts itself in the global dialog count while it is up. Create
 * counts first, then builds the window; it sets the enlarged font only while the view has a
 * current page. It also destroys any other box in c_pCurrent, so only one box is current.
 * m_bCounted makes sure the count is given back only once, whether by a failed Create, WM_DESTROY
 * or the destructor. DestroyWindow hands activation and focus back to the parent if it still
 * exists, and a power-cycle message closes the box.
 */
#include "PatienceDlg.h"

#include <algorithm>
#include <cstdint>

#include "CeDataExchange.h"
#include "PowerDownEvent.h"
#include "QXDialog.h"
#include "QXWindowPainting.h"
#include "QXLibException.h"
#include "QXLibLog.h"
#include "ToolGlobals.h"
#include "ToolView.h"

// The box created last; cleared when its window is destroyed or the object is deleted.
PatienceDlg* PatienceDlg::c_pCurrent = nullptr;

namespace {

constexpr DWORD k_nMaxPercent = 100;

} // namespace

PatienceDlg::PatienceDlg(CWnd* parent) : CDialog(k_nTemplateId, parent), m_pParent(parent) {}

PatienceDlg::~PatienceDlg()
{
    // Destroying the window runs OnDestroy, which already gives the count back; ReleaseDialogCount
    // then finds nothing to do.
    if (m_hWnd)
        DestroyWindow();
    if (c_pCurrent == this)
        c_pCurrent = nullptr;
    ReleaseDialogCount();
}

void PatienceDlg::IncDialogCount() { g_ilkDialogCount.Increment(); }

void PatienceDlg::DecDialogCount() { g_ilkDialogCount.Decrement(); }

int PatienceDlg::GetDialogCount() { return g_ilkDialogCount.Get(); }

void PatienceDlg::ReleaseDialogCount()
{
    if (m_bCounted) {
        m_bCounted = false;
        DecDialogCount();
    }
}

bool PatienceDlg::Create(CWnd* parent, const wchar_t* caption, const wchar_t* text, WORD percent)
{
    IncDialogCount();
    m_bCounted = true;
    m_strText = text ? text : L"";
    m_pParent = parent;
    // The handle is kept so that DestroyWindow can check the parent still exists before giving it
    // the focus.
    m_hParent = parent ? parent->m_hWnd : nullptr;
    if (!CDialog::Create(k_nTemplateId, parent)) {
        ReleaseDialogCount();
        return false;
    }
    // A framed box with its caption in a title strip, its text in the page text size.
    QXMakeRoomForTitle(*this);
    CenterWindow();
    if (ToolView::GetToolView()->GetCurrentPage() &&
        QXDialog::CreateDataCollFont(m_font, std::max(k_nFontSize, QXDialog::GetTextFontHeight()), 0, 0, 0)) {
        SetFont(&m_font, TRUE);
        if (CWnd* textControl = GetDlgItem(k_nTextControlId))
            textControl->SetFont(&m_font, TRUE);
    }
    SetWindowText(caption ? caption : L"");
    ShowWindow(SW_SHOW);
    SetProgress(percent);

    // The earlier box only loses its window; its owner still holds and deletes the object.
    if (c_pCurrent && c_pCurrent != this)
        c_pCurrent->DestroyWindow();
    c_pCurrent = this;
    return true;
}

void PatienceDlg::SetProgress(DWORD percent)
{
    if (!m_hWnd)
        return;
    // A value of 150 shows as 100. The box repaints at once, because callers may be looping
    // without pumping messages.
    m_progress.SetPos(static_cast<int>(std::min(percent, k_nMaxPercent)));
    Invalidate();
    UpdateWindow();
}

BOOL PatienceDlg::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const BOOL destroyed = CDialog::DestroyWindow();
    if (m_hParent && ::IsWindow(m_hParent)) {
        QXLOG(0, "PatienceDlg::DestroyWindow(ParentHWND=%8X)\r\n",
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_hParent)));
        ::SetActiveWindow(m_hParent);
        ::SetFocus(m_hParent);
    }
    return destroyed;
}

void PatienceDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, k_nProgressControlId, m_progress);
    DDX_Text(dx, k_nTextControlId, m_strText);
}

BOOL PatienceDlg::OnInitDialog()
{
    // OnDestroy undoes this registration.
    CPowerDownEvent::Instance()->Register(m_hWnd);
    return CDialog::OnInitDialog();
}

void PatienceDlg::OnPowerCycled() { DestroyWindow(); }

LRESULT PatienceDlg::OnDestroy(WPARAM wParam, LPARAM lParam)
{
    CPowerDownEvent::Instance()->UnRegister(m_hWnd);
    // Default destroy handling runs first; the pointer and the count are cleared afterwards.
    const LRESULT result = CDialog::WindowProc(WM_DESTROY, wParam, lParam);
    if (c_pCurrent == this)
        c_pCurrent = nullptr;
    ReleaseDialogCount();
    return result;
}

LRESULT PatienceDlg::OnPowerCycledMessage(WPARAM sequence)
{
    // No exception leaves the window procedure: each one is logged and counted.
    try {
        CPowerDownEvent::PreOnPowerCycled(static_cast<int>(sequence), this);
        OnPowerCycled();
        CPowerDownEvent::PostOnPowerCycled(static_cast<int>(sequence), this);
        if (m_hWnd)
            Invalidate();
    } catch (...) {
        QXLib::Exception::Log(::GetLastError(), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
    }
    return 0;
}

LRESULT PatienceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_nPowerCycledMsg)
        return OnPowerCycledMessage(wParam);
    if (message == WM_DESTROY)
        return OnDestroy(wParam, lParam);
    if (message == WM_PAINT) {
        QXPaintWindow(*this, [this](CDC& dc, const RECT& client) {
            CString caption;
            GetWindowText(caption);
            // The frame is painted with the caption in its title strip, using m_font only when it
            // was created.
            QXPaintBoxFrame(dc, client, caption, m_font.GetSafeHandle() ? &m_font : nullptr, QXDialog::GetDefaultPartColour(0),
                            QXDialog::GetDefaultPartColour(1));
        });
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
