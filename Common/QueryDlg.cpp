/*
 * Shows one modal query at a time. DoModal stores the type, default key, title and trimmed
 * message, marks itself as the current query, installs the key map and runs the dialog;
 * ToolOnInitDialog then picks the default button, sets the caption and fits the box to the
 * message, and the keys end it with a result from ResultOfKey. MsgBox, MsgBoxId and DoAfxMsgBox
 * turn message-box type bits into a query type and default key, and afterwards give the focus
 * back. A custom query stores four label ids and runs as eQueryCustom. The static current pointer
 * is set in DoModal and cleared on destroy, after the modal loop and in the destructor; while it
 * is set, any further DoModal returns the refused result at once.
 */
#include "QueryDlg.h"

#include <cstdint>

#include "CWinApp.h"
#include "CeWindowDC.h"
#include "QXLibLog.h"
#include "PatienceDlg.h"
#include "QXKeypad.h"
#include "QueryDlgKeyMaps.h"
#include "ToolView.h"

QueryDlg* QueryDlg::c_pCurrent = nullptr;

namespace {

// Only the first 100 characters of a message are logged.
constexpr int k_nMaxLoggedMessage = 100;

// Handles and pointers as the device's 32-bit log values.

// The default keys a message-box type allows, by MB_DEFBUTTON1 to 3, and the key used when
// the default button bits are none of those.
struct BoxDefaults {
    UINT boxType;
    int queryType;
    int keys[3];
    // How many entries of keys are valid for this box type.
    int keyCount;
    // The key used when the default button bits are invalid or name a button past keyCount.
    int fallback;
    const char* name;
};

// MB_OK is handled before this table is searched. For example MB_YESNO with MB_DEFBUTTON2 gives
// keys[1], eKeyNo.
const BoxDefaults k_aBoxDefaults[] = {
    {MB_OKCANCEL, QueryDlg::eQueryOkCancel, {QueryDlg::eKeyOk, QueryDlg::eKeyCancel, 0}, 2, QueryDlg::eKeyCancel,
     "MB_OKCANCEL"},
    {MB_ABORTRETRYIGNORE, QueryDlg::eQueryAbortRetryIgnore, {QueryDlg::eKeyAbort, QueryDlg::eKeyRetry, QueryDlg::eKeyIgnore},
     3, QueryDlg::eKeyAbort, "MB_ABORTRETRYIGNORE"},
    {MB_YESNOCANCEL, QueryDlg::eQueryYesNoCancel, {QueryDlg::eKeyYes, QueryDlg::eKeyNo, QueryDlg::eKeyCancel}, 3,
     QueryDlg::eKeyCancel, "MB_YESNOCANCEL"},
    {MB_YESNO, QueryDlg::eQueryYesNo, {QueryDlg::eKeyYes, QueryDlg::eKeyNo, 0}, 2, QueryDlg::eKeyNo, "MB_YESNO"},
    {MB_RETRYCANCEL, QueryDlg::eQueryRetryCancel, {QueryDlg::eKeyRetry, QueryDlg::eKeyCancel, 0}, 2, QueryDlg::eKeyCancel,
     "MB_RETRYCANCEL"},
};

// The result a key id gives; false for key ids without one.
bool ResultOfKey(int key, int& result)
{
    // On false, result is left as it was; OnSkey relies on this to keep the dialog's current modal
    // result.
    switch (key) {
    case QueryDlg::eKeyOk: result = IDOK; return true;
    case QueryDlg::eKeyYes: result = IDYES; return true;
    case QueryDlg::eKeyNo: result = IDNO; return true;
    case QueryDlg::eKeyCancel: result = IDCANCEL; return true;
    case QueryDlg::eKeyAbort: result = IDABORT; return true;
    case QueryDlg::eKeyRetry: result = IDRETRY; return true;
    case QueryDlg::eKeyIgnore: result = IDIGNORE; return true;
    default:
        // Custom key ids 1 to 4 are returned as they are, which is the button number a custom
        // query answers.
        if (key >= QueryDlg::eKeyCustom1 && key <= QueryDlg::eKeyCustom4) {
            result = key;
            return true;
        }
        return false;
    }
}

// Returns the control's screen rectangle in the parent's client coordinates; a null source window
// for MapWindowPoints means screen coordinates.
RECT WindowRectIn(HWND parent, HWND control)
{
    RECT r{};
    ::GetWindowRect(control, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::MapWindowPoints(nullptr, parent, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace

QueryDlg::QueryDlg(CWnd* parent) : ToolDialog(k_nTemplateId, parent, DLG_MODAL)
{
    // Each custom label starts as the empty key text until a custom DoModal sets the four labels.
    for (UINT& label : m_anCustomLabels)
        label = k_nEmptyKeyText;
    QXLOG(0, "+QueryDlg::QueryDlg\r\n");
}

QueryDlg::~QueryDlg()
{
    // A query never outlives its window; this only guards against a pointer to a dead object.
    if (c_pCurrent == this)
        c_pCurrent = nullptr;
}

// For example, eQueryYesNo answers IDNO, and eQueryYesNoCancel falls to the default, IDCANCEL.
int QueryDlg::GetRefusedResult(int queryType)
{
    switch (queryType) {
    case eQueryOk: return IDOK;
    case eQueryAbortRetryIgnore: return IDABORT;
    case eQueryYesNo: return IDNO;
    case eQueryCustom: return k_nCustomCancelled;
    default: return IDCANCEL; // every other type offers Cancel
    }
}

int QueryDlg::DoModal(CWnd* parent, const QXLib::Str& title, const QXLib::Str& message, int queryType, int defaultKey)
{
    if (c_pCurrent) {
        // Answering with the caller's default would say Yes or OK to a question nobody saw.
        const int result = GetRefusedResult(queryType);
        QXLOG(2, L"Can't display '%s' - QueryDlg '%s' already displayed", static_cast<const wchar_t*>(message),
              static_cast<const wchar_t*>(c_pCurrent->m_strMessage));
        QXLOG(2, "Refused query answers %d", result);
        return result;
    }
    // All fields are set before the dialog is made, because ToolOnInitDialog and GetKeyInfoMap
    // read them.
    m_nQueryType = queryType;
    m_nDefaultKey = defaultKey;
    c_pCurrent = this;
    m_strTitle = title;
    m_strMessage = message;
    // Trailing newlines are removed before the message is shown and measured: "Delete?\n\n"
    // becomes "Delete?".
    while (!m_strMessage.IsEmpty() && m_strMessage[m_strMessage.GetLength() - 1] == L'\n')
        m_strMessage.SetLength(m_strMessage.GetLength() - 1);
    QXLOG(0, L"+QueryDlg::DoModal(ParentHWND=%8X) this=%8X\r\n\tTitle:'%s' Msg:'%s'\r\n",
          QXLib::LogHex(parent ? parent->m_hWnd : nullptr), QXLib::LogHex(this), static_cast<const wchar_t*>(m_strTitle),
          static_cast<const wchar_t*>(m_strMessage.Left(k_nMaxLoggedMessage)));

    // The key map is installed before the modal loop starts, because ChooseDefaultButton reads it
    // during init.
    GetKeyInfoMap();
    const int result = static_cast<int>(QXDialog::DoModal());
    // A window that was never made was never destroyed either, so it is no longer current here.
    if (c_pCurrent == this)
        c_pCurrent = nullptr;
    QXLOG(0, "-QueryDlg::DoModal() this =%8X returning:%d\r\n", QXLib::LogHex(this), result);
    return result;
}

void QueryDlg::GetKeyInfoMap()
{
    // The custom table is built anew from the four stored labels for each query.
    if (m_nQueryType == eQueryCustom) {
        QXLOG(0, "Use custom query keymap");
        const auto rows = QueryDlgKeyMaps::MakeCustomTable(m_anCustomLabels);
        QXLOG(0, "Set QueryDlg buttons [%d] [%d] [%d] [%d]\n", rows[0].nTextID, rows[1].nTextID, rows[2].nTextID,
              rows[3].nTextID);
        SetKeyInfoMap(static_cast<int>(rows.size()), rows.data());
        return;
    }
    QueryDlgKeyMaps::Table table;
    // An unknown query type installs nothing and leaves the key map as it was.
    if (!QueryDlgKeyMaps::GetFixedTable(m_nQueryType, table))
        return;
    QXLOG(0, "%s", table.logLine);
    SetKeyInfoMap(table.count, table.rows);
}

bool QueryDlg::ToolOnInitDialog()
{
    // Counted once here and uncounted once in OnDestroy; m_bCounted keeps a destroy without init
    // from decrementing.
    PatienceDlg::IncDialogCount();
    m_bCounted = true;
    const bool result = ToolDialog::ToolOnInitDialog();
    // Runs after the base init so that the buttons exist for GetDlgItem.
    ChooseDefaultButton();
    SetCaption(m_strTitle);
    FitToMessage();
    // A posted message is handled after the init has returned, so focus is set once the dialog is
    // up.
    PostMessage(WM_SETFOCUS);
    return result;
}

void QueryDlg::ChooseDefaultButton()
{
    // Only rows of the active key-map layout are considered.
    const int layout = GetKeymapType();
    for (const KeyInfo& row : QXDialog::GetKeyInfoMap()) {
        if (row.nKeyMap != layout || row.nKeyID != m_nDefaultKey)
            continue;
        int position = row.nPosition;
        // Positions from k_nShiftedPosition on are folded back by subtracting it, so they fall on
        // the same six buttons.
        if (position >= k_nShiftedPosition)
            position -= k_nShiftedPosition;
        // An out-of-range position falls back to the first button.
        if (position < 0 || position >= k_nNumButtons) {
            QXLOG(2, "Unexpected key ID %d", row.nPosition);
            position = 0;
        }
        if (CWnd* button = GetDlgItem(k_nFirstButtonId + position))
            SetDfltControl(button);
        // Only the first matching row is used; with no match the default button stays as it was.
        return;
    }
}

void QueryDlg::FitToMessage()
{
    RECT dialog{};
    // Read before any move: this is the template's size as the screen mode stretched it.
    GetWindowRect(&dialog);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    CWnd* text = GetDlgItem(k_nMessageControlId);
    if (!text)
        return;
    text->SetWindowText(m_strMessage);
    text->SetFont(GetFont(), TRUE);
    RECT client{};
    text->GetClientRect(&client);

    // Starting from the client width makes DT_CALCRECT wrap the text at that width and return the
    // height it needs in bottom.
    RECT extent = client;
    {
        CClientDC dc(text);
        CFont* old = dc.SelectObject(GetFont());
        dc.DrawText(m_strMessage, &extent, DT_CALCRECT | DT_WORDBREAK);
        dc.SelectObject(old);
    }
    QXLOG(0, "Text extent = (%d x %d)", static_cast<int>(extent.right - extent.left),
          static_cast<int>(extent.bottom - extent.top));
    // Positive when the text needs more room: a client 40 high holding text 70 high gives a change
    // of 30.
    const int change = (extent.bottom - extent.top) - (client.bottom - client.top);
    QXLOG(0, "Height change = %d", change);

    // The box grows (or shrinks) upwards by the change and stands on the bottom of the screen,
    // wherever the screen mode's stretching put the template.
    const int width = dialog.right - dialog.left;
    const int height = dialog.bottom - dialog.top;
    // With a screen 320 high, a dialog 100 high and a change of 30, the box runs from y 190 to
    // 320, so it is 130 high.
    const RECT placed{0, screenHeight - height - change, width, screenHeight};
    MoveWindow(&placed, TRUE);
    QXLOG(0, "New dialog rect = (%d x %d) @ (%d, %d)", static_cast<int>(placed.right - placed.left),
          static_cast<int>(placed.bottom - placed.top), static_cast<int>(placed.left), static_cast<int>(placed.top));

    // The rectangle is relative to the dialog, so the move above does not shift it; only its
    // bottom grows by the change.
    RECT message = WindowRectIn(m_hWnd, text->m_hWnd);
    message.bottom += change;
    text->MoveWindow(&message, TRUE);
    QXLOG(0, "New msg rect = (%d x %d) @ (%d, %d)", static_cast<int>(message.right - message.left),
          static_cast<int>(message.bottom - message.top), static_cast<int>(message.left), static_cast<int>(message.top));
    // The buttons below the message move down by the same change.
    MoveButtons(change);
}

void QueryDlg::MoveButtons(int distance)
{
    // The six-key layout moves all six buttons; any other layout moves the first four.
    const bool sixKeys = GetKeymapType() == KEYMAP_SIX_KEYS;
    const int count = sixKeys ? k_nNumButtons : 4;
    for (int i = 0; i < count; ++i) {
        CWnd* button = GetDlgItem(k_nFirstButtonId + i);
        if (!button)
            continue;
        RECT r = WindowRectIn(m_hWnd, button->m_hWnd);
        ::OffsetRect(&r, 0, distance);
        button->MoveWindow(&r, TRUE);
        if (i >= 4)
            button->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// Makes the dialog full screen height from the top; with a screen 320 high and a dialog 200 high
// the buttons move down by 120.
void QueryDlg::StretchToScreenHeight()
{
    RECT dialog{};
    GetWindowRect(&dialog);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const int growth = screenHeight - (dialog.bottom - dialog.top);
    MoveWindow(dialog.left, 0, dialog.right - dialog.left, screenHeight, TRUE);
    MoveButtons(growth);
}

void QueryDlg::OnSkey(KeyID key)
{
    // A key without a result ends the dialog with the modal result it already had.
    int result = GetModalResult();
    ResultOfKey(key, result);
    EndDialog(result);
}

void QueryDlg::OnCancel()
{
    // A cancelled custom query answers 0; other types take the base class's cancel.
    if (m_nQueryType == eQueryCustom)
        EndDialog(k_nCustomCancelled);
    else
        ToolDialog::OnCancel();
}

void QueryDlg::OnFire()
{
    CWnd* focus = CWnd::GetFocus();
    const HWND hFocus = focus ? focus->m_hWnd : nullptr;
    // Only a live child of this dialog counts; any other focus gives id 0, which fails the range
    // check below.
    const int id = hFocus && ::IsWindow(hFocus) && ::IsChild(m_hWnd, hFocus) ? ::GetDlgCtrlID(hFocus) : 0;
    if (id < k_nFirstButtonId || id >= k_nFirstButtonId + k_nNumButtons) {
        QXLOG(0, "Focus on another window %#x", QXLib::LogHex(hFocus));
        return;
    }
    const int position = id - k_nFirstButtonId;
    const int layout = GetKeymapType();
    for (const KeyInfo& row : QXDialog::GetKeyInfoMap()) {
        // The row of the active layout at the focused button's position is used; a disabled row
        // does nothing.
        if (row.nKeyMap == layout && row.nPosition == position) {
            if (row.bEnabled)
                OnSkey(row.nKeyID);
            return;
        }
    }
}

// A non-zero wParam of WM_NEXTDLGCTL moves to the previous control and zero to the next.
void QueryDlg::OnArrowLeft() { SendMessage(WM_NEXTDLGCTL, 1, 0); }

void QueryDlg::OnArrowRight() { SendMessage(WM_NEXTDLGCTL, 0, 0); }

void QueryDlg::OnDestroy()
{
    ToolDialog::OnDestroy();
    // Cleared here so that a new query can be shown as soon as this window is gone.
    if (c_pCurrent == this)
        c_pCurrent = nullptr;
    if (m_bCounted) {
        m_bCounted = false;
        PatienceDlg::DecDialogCount();
    }
}

void QueryDlg::OnPowerCycled()
{
    QXLOG(0, "Closing open Query dlg\n");
    // A power cycle cancels like the cancel key: 0 for a custom query, otherwise whatever the base
    // class cancel gives.
    OnCancel();
}

void QueryDlg::MapMessageBoxType(UINT type, int& queryType, int& defaultKey)
{
    // The box type is taken from the MB_TYPEMASK bits and the default button from the MB_DEFMASK
    // bits.
    const UINT box = type & MB_TYPEMASK;
    const UINT button = type & MB_DEFMASK;
    if (box == MB_OK) {
        queryType = eQueryOk;
        defaultKey = eKeyOk;
        return;
    }
    for (const BoxDefaults& d : k_aBoxDefaults) {
        if (d.boxType != box)
            continue;
        queryType = d.queryType;
        // The default-button flags step by MB_DEFBUTTON2, so DEFBUTTON1 to 3 give indexes 0 to 2.
        // MB_YESNO with MB_DEFBUTTON3 gives index 2, which is not below keyCount 2, so eKeyNo is
        // used.
        const int index = static_cast<int>(button / MB_DEFBUTTON2);
        if (button % MB_DEFBUTTON2 == 0 && index < d.keyCount) {
            defaultKey = d.keys[index];
        } else {
            QXLOG(2, "Invalid default button %#x for %s\n", button, d.name);
            defaultKey = d.fallback;
        }
        return;
    }
    // An unknown box type is shown as a plain OK box.
    QXLOG(2, "Invalid message box type %#x\n", box);
    queryType = eQueryOk;
    defaultKey = eKeyOk;
}

int QueryDlg::DoAfxMsgBox(const wchar_t* text, UINT type, UINT)
{
    // The current page, not a parent argument, decides where the focus returns.
    ToolDialog* page = ToolView::GetToolView()->GetCurrentPage();
    const HWND hPage = page ? page->m_hWnd : nullptr;
    QXLOG(0, "QueryDlg::DoAfxMsgBox - pActiveDlg = %x (HWnd %x)\r\n", QXLib::LogHex(page), QXLib::LogHex(hPage));
    // Remembered so that the focus can go back to it when there is no page.
    m_hLastActiveWindow = ::GetActiveWindow();
    QXLOG(0, "Query: LastActiveWindow = %x\n", QXLib::LogHex(m_hLastActiveWindow));

    CWinApp* app = AfxGetApp();
    const QXLib::Str title = app && app->m_pszAppName ? app->m_pszAppName : L"";
    int queryType = eQueryOk;
    int defaultKey = eKeyOk;
    MapMessageBoxType(type, queryType, defaultKey);

    const int result = DoModal(page, title, text ? text : L"", queryType, defaultKey);
    // A result of -1 means the modal loop failed; it is logged through the verify macro.
    if (result == -1)
        QXLOG_VERIFY();

    // The page may have gone during the query (a power cycle can make it leave).
    if (page) {
        // The handle was taken before the query, so the check does not rely on a page object that
        // may have gone.
        if (::IsWindow(hPage))
            page->SetFocus();
    } else if (m_hLastActiveWindow && ::IsWindow(m_hLastActiveWindow)) {
        ::SetFocus(m_hLastActiveWindow);
    }
    return result;
}

int QueryDlg::MsgBox(const wchar_t* text, UINT type)
{
    // A dialog on the stack with no parent; one call shows one query.
    QueryDlg dlg(nullptr);
    return dlg.DoAfxMsgBox(text, type, 0);
}

int QueryDlg::MsgBoxId(UINT textId, UINT type)
{
    QXLib::Str text;
    // A missing string is logged and the query is still shown with an empty message.
    if (!text.LoadStringW(textId))
        QXLOG(2, "Message string %u missing", textId);
    return MsgBox(text, type);
}

int QueryDlg::DoCustomQuery(CWnd* parent, UINT titleId, UINT textId, UINT label1, UINT label2, UINT label3,
                            UINT label4, int defaultKey)
{
    QXLib::Str title;
    QXLib::Str text;
    // A missing title is not logged and leaves the caption empty.
    title.LoadStringW(titleId);
    if (!text.LoadStringW(textId))
        QXLOG(2, "Message string %u missing", textId);
    return DoModal(parent, title, text, label1, label2, label3, label4, defaultKey);
}

int QueryDlg::DoModal(CWnd* parent, const QXLib::Str& title, const QXLib::Str& message, UINT label1, UINT label2,
                      UINT label3, UINT label4, int defaultKey)
{
    // Labels are stored before DoModal so that GetKeyInfoMap builds the custom table from them.
    m_anCustomLabels[0] = label1;
    m_anCustomLabels[1] = label2;
    m_anCustomLabels[2] = label3;
    m_anCustomLabels[3] = label4;
    return DoModal(parent, title, message, eQueryCustom, defaultKey);
}
