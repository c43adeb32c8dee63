/*
 * Builds and serves a page's settings list. CreateConfigListCtrl swaps a template placeholder for
 * the list, and AttachConfigList remembers the list and creates the scroller as the list's child.
 * From then on the list's notifications move that scroller and reach the page's overridable hooks.
 * While the list has an open editor, Escape and plus-minus go to the list instead of the page.
 * Soft keys are matched to function keys through the current layout's rows of the key info map,
 * and each key id's answer is kept in m_mapKeyCodes.
 */
#include "ToolSetupDialog.h"

#include "AlphaNumDlg.h"
#include "QueryDlg.h"
#include "QXKeypad.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

constexpr int k_nDigitKeys = 10;
constexpr int k_nNarrowFirstColumn = 90; // list style 1 in screen mode 1

// The text entry's multi-tap characters of a digit key, in order, beginning with the digit.
std::wstring MultiTapCharacters(int key)
{
    std::wstring chars;
    int index = 0;
    const wchar_t digit = static_cast<wchar_t>(L'0' + key);
    // Collects at most k_nSequenceLength characters. NextCharacter advances index, so an index
    // that stops growing after the first character means the sequence has started over, and the
    // loop ends there.
    for (int place = 0; place < AlphaNumDlg::AlphaNumEdit::k_nSequenceLength; ++place) {
        const int before = index;
        const wchar_t c = AlphaNumDlg::AlphaNumEdit::NextCharacter(digit, index);
        if (index <= before && !chars.empty())
            break; // wrapped to the start
        chars += c;
    }
    return chars;
}

} // namespace

ToolSetupDialog::ToolSetupDialog(UINT templateId, CWnd* parent, DLG_MODE mode) : ToolDialog(templateId, parent, mode) {}

ToolSetupDialog::~ToolSetupDialog()
{
    if (m_activeItemScroller.m_hWnd)
        m_activeItemScroller.DestroyWindow();
}

bool ToolSetupDialog::CreateConfigListCtrl(QxConfigListCtrl2* list, UINT newId, UINT placeholderId, DWORD style)
{
    // The placeholder only lends its position and size; the list takes its rectangle in the
    // dialog's client coordinates.
    CWnd* placeholder = GetDlgItem(static_cast<int>(placeholderId));
    if (placeholder == nullptr) {
        QXLOG(2, "No placeholder control found: ID=%d", static_cast<int>(placeholderId));
        return false;
    }
    RECT rect{};
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Any failure from here on leaves the placeholder destroyed and no list in its place.
    placeholder->DestroyWindow();
    if (!GetSafeHwnd()) {
        QXLOG(2, "GetSafeHwnd failed.");
        return false;
    }
    if (list == nullptr || !list->Create(this, newId, rect, style, this)) {
        QXLOG(2, "Could not create control: ID=%d", static_cast<int>(newId));
        return false;
    }
    list->SetFont(GetSecondFont(), TRUE);
    // Each digit key 0 to 9 gets the same multi-tap sequence the text entry dialog uses, so typing
    // in the list's editor matches it.
    for (int key = 0; key < k_nDigitKeys; ++key)
        list->SetAlphaChars(key, MultiTapCharacters(key).c_str());
    if (style == 1 && QXDialog::GetScreenMode() == 1)
        list->SetMaximumFirstColumnWidth(k_nNarrowFirstColumn);
    return true;
}

void ToolSetupDialog::AttachConfigList(QxConfigListCtrl2* list)
{
    // Kept even when null or windowless; the other handlers test m_pConfigList themselves.
    m_pConfigList = list;
    if (list == nullptr || !list->m_hWnd)
        return;
    // The scroller is created only once and hidden, with a zero rectangle and no WS_VISIBLE. Its
    // parent is the list, so row rectangles from GetItemRect can be used as they are.
    if (!m_activeItemScroller.m_hWnd)
        m_activeItemScroller.Create(list, RECT{0, 0, 0, 0}, WS_CHILD, L"", GetPartColour(2), GetPartColour(3),
                                    GetSecondFont());
    // Sets the top row's text but keeps the scroller hidden (hide flag 1) until the list reports
    // an active row.
    UpdateActiveItemText(list->GetTopIndex(), 1);
}

void ToolSetupDialog::UpdateActiveItemText(int item, int hideFlag)
{
    // Does nothing before AttachConfigList has made the scroller.
    if (m_pConfigList == nullptr || !m_activeItemScroller.m_hWnd)
        return;
    m_activeItemScroller.SetText(m_pConfigList->GetItemText(item, 0));
    // Over the row's first column only: the text is that column's, and the value beside it
    // stays in sight.
    RECT rect{0, 0, 0, 0};
    // The label rectangle is shrunk by one pixel on every side, for example 0,20,90,40 becomes
    // 1,21,89,39. A failed GetItemRect or a hide request gives an empty rectangle instead.
    if (hideFlag == 0 && m_pConfigList->GetItemRect(item, &rect, LVIR_LABEL))
        ::InflateRect(&rect, -1, -1);
    else
        rect = RECT{0, 0, 0, 0};
    // Shown exactly while it lies over a row.
    const UINT show = ::IsRectEmpty(&rect) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
    m_activeItemScroller.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                      SWP_NOZORDER | show);
}

void ToolSetupDialog::OnEscButton()
{
    if (m_pConfigList != nullptr && m_pConfigList->IsEditorOpen())
        m_pConfigList->CloseEditor();
}

void ToolSetupDialog::PlaceControl(CWnd* control)
{
    PlaceControlAt(control, RECT{2, 3, 2 + 231, 3 + 146}, RECT{7, 7, 7 + 620, 7 + 216});
}

void ToolSetupDialog::OnToolChangeActiveItem(int item, int flag) { QXLOG(0, "OnToolChangeActiveItem(%d, %d)", item, flag); }

void ToolSetupDialog::OnChangeConfigList(int item) { QXLOG(0, "OnChangeConfigList(%d)", item); }

void ToolSetupDialog::OnChangeConfigList2(int item, int value) { QXLOG(0, "OnChangeConfigList2(%d, %d)", item, value); }

// The scroller is moved first, then the page's own hook runs with the same arguments.
void ToolSetupDialog::OnChangeActiveItem(int item, int flag)
{
    UpdateActiveItemText(item, flag);
    OnToolChangeActiveItem(item, flag);
}

void ToolSetupDialog::OnEditorOpened(int item) { QXLOG(0, "OnEditorOpened(%d)", item); }

void ToolSetupDialog::OnEditorClosed(int item) { QXLOG(0, "OnEditorClosed(%d)", item); }

void ToolSetupDialog::OnValueRefused(int item, const wchar_t* min, const wchar_t* max)
{
    QXLOG(1, "Value of item #%d refused", item);
    QXLib::Str format;
    format.LoadStringW(IDS_VALUE_OUT_OF_RANGE);
    // The resource string is a format that takes the minimum and then the maximum, in that order.
    QueryDlg::MsgBox(QXLib::FmtStr(static_cast<const wchar_t*>(format), min, max), MB_OK);
    if (m_pConfigList && m_pConfigList->m_hWnd)
        m_pConfigList->SetFocus(); // the editor stays open for the correction
}

void ToolSetupDialog::OnPlusMinusButton()
{
    if (m_pConfigList && m_pConfigList->IsEditorOpen()) {
        // Forwarded as a key press so the open editor can change the sign; the page's own
        // plus-minus action runs only when no editor is open.
        m_pConfigList->SendMessage(WM_KEYDOWN, QXKeypad::kPlusMinus, 0);
        return;
    }
    ToolDialog::OnPlusMinusButton();
}

bool ToolSetupDialog::ShowEditorKeys(KeyID backspace, KeyID enter)
{
    // Saving comes first so that RestoreKeyInfoMap can bring back the page's keys after the editor
    // closes.
    if (!SaveKeyInfoMap())
        return false;
    const std::vector<KeyInfo> rows = GetKeyInfoMap();
    for (const KeyInfo& row : rows)
        ChangeKeyInfoMap(row.nKeyID, BUTTON_HIDDEN, BUTTON_DISABLED, static_cast<int>(row.nTextID));
    if (backspace >= 0)
        ChangeKeyInfoMap(backspace, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_BACKSPACE);
    ChangeKeyInfoMap(enter, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_OK);
    return true;
}

int ToolSetupDialog::GetKeyPosition(KeyID key) const
{
    const int layout = GetKeymapType();
    for (const KeyInfo& row : GetKeyInfoMap()) {
        // The first row with this key id in the current keymap layout wins; rows of other layouts
        // are ignored.
        if (row.nKeyID == key && row.nKeyMap == layout)
            return row.nPosition;
    }
    return -1;
}

UINT ToolSetupDialog::PositionToFunctionKey(int position)
{
    if (position < 0 || position >= QXKeypad::kMaxSoftKeys) {
        QXLOG(2, "Invalid eKey: %d", position);
        return 0;
    }
    // For example, position 2 gives kSoftKey1 + 2.
    return QXKeypad::kSoftKey1 + static_cast<UINT>(position);
}

bool ToolSetupDialog::IsSoftKey(UINT vk, KeyID key)
{
    auto it = m_mapKeyCodes.find(key);
    if (it == m_mapKeyCodes.end())
        it = m_mapKeyCodes.emplace(key, PositionToFunctionKey(GetKeyPosition(key))).first;
    return it->second != 0 && vk == it->second;
}
