/*
 * Keeps a settings list in which m_items holds one ConfigListItem per list-view row, in the same
 * order, with labels unique. Label-based calls look rows up with Find and Item, change the item,
 * then redraw its value column with ShowValue. Key-downs pass through WindowProc to OnKey, which
 * opens the in-place editor. The editor's state is m_nEditRow, m_nEditChoice and m_strEdit, and
 * m_strEdit is changed only by OnEditorKey and TypeDigit. Enter goes through CommitEditor, which
 * tells the handler about the change; Escape goes through CloseEditor.
 */
#include "QxConfigListCtrl2.h"

#include <algorithm>

#include "QXLibLog.h"

namespace {

constexpr int k_nLabelColumn = 0;
constexpr int k_nValueColumn = 1;

// The top-row digit keys have virtual-key codes equal to the characters '0'..'9'; the numpad
// digits have other codes and are not matched.
bool IsDigitKey(UINT vk) { return vk >= L'0' && vk <= L'9'; }

ConfigListItem NewItem(const wchar_t* label, ConfigListItem::Kind kind, const wchar_t* units = nullptr)
{
    ConfigListItem item;
    // A null label becomes empty, which Append then refuses.
    item.label = label ? label : L"";
    item.kind = kind;
    item.units = units ? units : L"";
    return item;
}

} // namespace

BOOL QxConfigListCtrl2::Create(CWnd* parent, UINT id, const RECT& rect, DWORD style, ConfigListEditNotifyHandler* handler)
{
    m_pHandler = handler;
    // style is only stored for GetListStyle; the window always gets the fixed style below.
    m_nStyle = style;
    const DWORD windowStyle =
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
    if (!CListCtrl::Create(windowStyle, rect, parent, id))
        return FALSE;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Both columns start at width 0 and are sized by LayoutColumns.
    InsertColumn(k_nLabelColumn, L"", LVCFMT_LEFT, 0);
    InsertColumn(k_nValueColumn, L"", LVCFMT_LEFT, 0);
    LayoutColumns();
    return TRUE;
}

void QxConfigListCtrl2::SetAlphaChars(int key, const wchar_t* chars)
{
    // A key outside 0..9 or a null string is ignored. An empty string makes that digit key type
    // itself on text rows.
    if (key < 0 || key >= static_cast<int>(m_alphaChars.size()) || chars == nullptr)
        return;
    m_alphaChars[static_cast<size_t>(key)] = chars;
}

void QxConfigListCtrl2::SetMaximumFirstColumnWidth(int pixels)
{
    // A negative width is taken as 0, which means no maximum.
    m_nMaxFirstColumn = std::max(pixels, 0);
    LayoutColumns();
}

// The label column takes half the width, at most the maximum; the value column the rest.
void QxConfigListCtrl2::LayoutColumns()
{
    if (!m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    // For example, a client width of 300 with a maximum of 100 gives columns of 100 and 200; with
    // no maximum it gives 150 and 150.
    int first = width / 2;
    if (m_nMaxFirstColumn > 0)
        first = std::min(first, m_nMaxFirstColumn);
    SetColumnWidth(k_nLabelColumn, first);
    SetColumnWidth(k_nValueColumn, width - first);
}

int QxConfigListCtrl2::Find(const wchar_t* label) const
{
    if (label == nullptr)
        return -1;
    // The search is a linear, exact match; Append keeps labels unique, so at most one row matches.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].label == label)
            return static_cast<int>(i);
    }
    return -1;
}

ConfigListItem* QxConfigListCtrl2::Item(const wchar_t* label, ConfigListItem::Kind kind)
{
    const int row = Find(label);
    // Returns null for a missing label or a different kind, so a Set or Get call of the wrong kind
    // fails. The pointer is valid only until m_items changes.
    return row >= 0 && m_items[static_cast<size_t>(row)].kind == kind ? &m_items[static_cast<size_t>(row)] : nullptr;
}

const ConfigListItem* QxConfigListCtrl2::Item(const wchar_t* label, ConfigListItem::Kind kind) const
{
    const int row = Find(label);
    return row >= 0 && m_items[static_cast<size_t>(row)].kind == kind ? &m_items[static_cast<size_t>(row)] : nullptr;
}

bool QxConfigListCtrl2::Append(ConfigListItem item)
{
    // Empty or duplicate labels are refused, since every label-based call addresses rows by label.
    if (item.label.empty() || Find(item.label.c_str()) >= 0) {
        QXLOG(2, L"Settings list item refused: %s", item.label.c_str());
        return false;
    }
    const int row = static_cast<int>(m_items.size());
    // The new row must land at the end, so that row numbers and positions in m_items stay the
    // same; otherwise nothing is added.
    if (m_hWnd && InsertItem(row, item.label.c_str()) != row)
        return false;
    m_items.push_back(std::move(item));
    ShowValue(row);
    return true;
}

void QxConfigListCtrl2::ShowValue(int row)
{
    // Out-of-range rows, including the -1 that Find returns, are ignored.
    if (m_hWnd && row >= 0 && row < static_cast<int>(m_items.size()))
        SetItemText(row, k_nValueColumn, m_items[static_cast<size_t>(row)].ValueText().c_str());
}

bool QxConfigListCtrl2::AddListBoxItem(const wchar_t* label)
{
    ConfigListItem item = NewItem(label, ConfigListItem::eChoice);
    return Append(std::move(item));
}

bool QxConfigListCtrl2::RemoveOptionsFromListBoxItem(const wchar_t* label, int /*subIndex*/)
{
    ConfigListItem* item = Item(label, ConfigListItem::eChoice);
    if (item == nullptr)
        return false;
    item->options.clear();
    item->chosen = -1;
    // With no options and nothing chosen, the value column shows empty.
    ShowValue(Find(label));
    return true;
}

bool QxConfigListCtrl2::AddOptionToListBoxItem(const wchar_t* label, int /*subIndex*/, const wchar_t* option)
{
    ConfigListItem* item = Item(label, ConfigListItem::eChoice);
    if (item == nullptr || option == nullptr)
        return false;
    // Adding an option does not choose it, so the shown value stays unchanged.
    item->options.emplace_back(option);
    return true;
}

bool QxConfigListCtrl2::SetValueAsIndexForListBoxItem(const wchar_t* label, int /*subIndex*/, int index)
{
    ConfigListItem* item = Item(label, ConfigListItem::eChoice);
    // The index must be within the options already added, so options are added before a value is
    // chosen.
    if (item == nullptr || index < 0 || index >= static_cast<int>(item->options.size()))
        return false;
    item->chosen = index;
    ShowValue(Find(label));
    return true;
}

int QxConfigListCtrl2::GetValueAsIndexFromListBoxItem(const wchar_t* label)
{
    const ConfigListItem* item = Item(label, ConfigListItem::eChoice);
    return item == nullptr ? -1 : item->chosen;
}

std::wstring QxConfigListCtrl2::GetSelectedTextFromListBoxItem(const wchar_t* label) const
{
    const ConfigListItem* item = Item(label, ConfigListItem::eChoice);
    return item == nullptr ? std::wstring() : item->ValueText();
}

bool QxConfigListCtrl2::AddDoubleItem(const wchar_t* label, double min, double max, double step, const wchar_t* units,
                                      int decimals)
{
    // Reversed limits are refused; the value starts at the minimum.
    if (min > max)
        return false;
    ConfigListItem item = NewItem(label, ConfigListItem::eDouble, units);
    item.dMin = min;
    item.dMax = max;
    item.dStep = step;
    item.dValue = min;
    item.decimals = decimals;
    return Append(std::move(item));
}

bool QxConfigListCtrl2::SetDoubleItem(const wchar_t* label, double value, int decimals)
{
    ConfigListItem* item = Item(label, ConfigListItem::eDouble);
    if (item == nullptr)
        return false;
    // The value is stored as given, without being compared with the limits.
    item->dValue = value;
    item->decimals = decimals;
    ShowValue(Find(label));
    return true;
}

bool QxConfigListCtrl2::GetDoubleItem(const wchar_t* label, double& value) const
{
    const ConfigListItem* item = Item(label, ConfigListItem::eDouble);
    // On failure, value is left untouched.
    if (item != nullptr)
        value = item->dValue;
    return item != nullptr;
}

bool QxConfigListCtrl2::AddIntegerItem(const wchar_t* label, int min, int max, int step, const wchar_t* units)
{
    // Reversed limits are refused; the value starts at the minimum.
    if (min > max)
        return false;
    ConfigListItem item = NewItem(label, ConfigListItem::eInteger, units);
    item.nMin = min;
    item.nMax = max;
    item.nStep = step;
    item.nValue = min;
    return Append(std::move(item));
}

bool QxConfigListCtrl2::SetIntegerItem(const wchar_t* label, int value)
{
    ConfigListItem* item = Item(label, ConfigListItem::eInteger);
    if (item == nullptr)
        return false;
    item->nValue = value;
    ShowValue(Find(label));
    return true;
}

bool QxConfigListCtrl2::GetIntegerItem(const wchar_t* label, int& value) const
{
    const ConfigListItem* item = Item(label, ConfigListItem::eInteger);
    if (item != nullptr)
        value = item->nValue;
    return item != nullptr;
}

bool QxConfigListCtrl2::AddTextItem(const wchar_t* label, const wchar_t* value)
{
    ConfigListItem item = NewItem(label, ConfigListItem::eText);
    item.text = value ? value : L"";
    return Append(std::move(item));
}

bool QxConfigListCtrl2::SetTextItem(const wchar_t* label, const wchar_t* value)
{
    ConfigListItem* item = Item(label, ConfigListItem::eText);
    if (item == nullptr)
        return false;
    item->text = value ? value : L"";
    ShowValue(Find(label));
    return true;
}

bool QxConfigListCtrl2::GetTextItem(const wchar_t* label, std::wstring& value) const
{
    const ConfigListItem* item = Item(label, ConfigListItem::eText);
    if (item != nullptr)
        value = item->text;
    return item != nullptr;
}

bool QxConfigListCtrl2::RemoveItem(const wchar_t* label)
{
    const int row = Find(label);
    if (row < 0)
        return false;
    // The editor is closed while its row still exists. Removing an earlier row shifts the edited
    // row up; for example, editing row 4 and removing row 2 leaves the editor on row 3.
    if (row == m_nEditRow)
        CloseEditor();
    else if (m_nEditRow > row)
        --m_nEditRow;
    m_items.erase(m_items.begin() + row);
    if (m_hWnd)
        DeleteItem(row);
    return true;
}

void QxConfigListCtrl2::RemoveAllItems()
{
    // Closed first, so the handler hears OnEditorClosed before the rows go away.
    CloseEditor();
    m_items.clear();
    if (m_hWnd)
        DeleteAllItems();
}

bool QxConfigListCtrl2::SelectItemByIndex(int row)
{
    if (!m_hWnd || row < 0 || row >= static_cast<int>(m_items.size()))
        return false;
    // An editor on another row is closed without taking its value.
    if (IsEditorOpen() && row != m_nEditRow)
        CloseEditor();
    // A row that newly becomes selected reaches the handler as OnChangeActiveItem through
    // OnChildNotify.
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row);
    return true;
}

bool QxConfigListCtrl2::IsTypeInItem(int row) const
{
    return row >= 0 && row < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(row)].IsTypeIn();
}

std::wstring QxConfigListCtrl2::GetEditorText() const
{
    if (!IsEditorOpen())
        return {};
    const ConfigListItem& item = m_items[static_cast<size_t>(m_nEditRow)];
    if (item.kind != ConfigListItem::eChoice)
        return m_strEdit;
    // While a choice is being edited, this is the option being stepped to, not the committed one.
    return m_nEditChoice >= 0 && m_nEditChoice < static_cast<int>(item.options.size())
               ? item.options[static_cast<size_t>(m_nEditChoice)]
               : std::wstring();
}

LRESULT QxConfigListCtrl2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        // A key that OnKey takes is swallowed; any other key, such as up or down with no editor
        // open, goes to the list view.
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SETREDRAW:
        m_bRedraw = wParam != 0;
        if (m_bRedraw)
            Invalidate(TRUE);
        // WM_SETREDRAW is not passed to the list view; holding the drawing is done by the WM_PAINT
        // case instead.
        return 0;
    case WM_PAINT:
        if (!m_bRedraw) {
            ValidateRect(nullptr); // drawn once redrawing is on again
            return 0;
        }
        break;
    case WM_SIZE: {
        // The list view resizes first, so LayoutColumns reads the new client width.
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        LayoutColumns();
        return result;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

// The list view reports a newly selected row to its parent; it comes here first.
BOOL QxConfigListCtrl2::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a change from unselected to selected counts; deselections and other state changes
        // are ignored.
        const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
        if (nowSelected && change->iItem >= 0 && m_pHandler) {
            // Scrolled first, so that the handler sees the row where it will stand.
            EnsureVisible(change->iItem);
            m_pHandler->OnChangeActiveItem(change->iItem, 0);
        }
        if (result)
            *result = 0;
        // Every LVN_ITEMCHANGED is taken here with result 0, so it does not go on to the parent.
        return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

bool QxConfigListCtrl2::OnKey(UINT vk)
{
    // While an editor is open, every key goes to it.
    if (IsEditorOpen())
        return OnEditorKey(vk);
    const int row = GetActiveItem();
    // With no active row, the key is left to the list view.
    if (row < 0)
        return false;
    if (vk == VK_RETURN) {
        OpenEditor(row);
        return true;
    }
    if (IsDigitKey(vk) && IsTypeInItem(row)) {
        OpenEditor(row);
        m_strEdit.clear(); // a typed digit starts a new value
        // This types the digit into the emptied text; for example, an integer row showing 25 and a
        // press of 7 shows 7.
        return OnEditorKey(vk);
    }
    return false;
}

void QxConfigListCtrl2::OpenEditor(int row)
{
    const ConfigListItem& item = m_items[static_cast<size_t>(row)];
    // The editor stays closed, and the handler is not told.
    if (item.kind == ConfigListItem::eChoice && item.options.empty())
        return; // nothing to choose from
    m_nEditRow = row;
    // It starts on the chosen option, or on the first when none is chosen.
    m_nEditChoice = item.kind == ConfigListItem::eChoice ? std::max(item.chosen, 0) : -1;
    m_strEdit = item.EditText();
    // Cleared so that a multi-tap sequence cannot carry over from an earlier editor.
    m_cTapKey = 0;
    SetItemText(row, k_nValueColumn, GetEditorText().c_str());
    if (m_pHandler)
        m_pHandler->OnEditorOpened(row);
}

bool QxConfigListCtrl2::OnEditorKey(UINT vk)
{
    ConfigListItem& item = m_items[static_cast<size_t>(m_nEditRow)];
    switch (vk) {
    case VK_RETURN:
        // Enter and Escape act the same for every kind.
        CommitEditor();
        return true;
    case VK_ESCAPE:
        CloseEditor();
        return true;
    default:
        break;
    }
    if (item.kind == ConfigListItem::eChoice) {
        const int count = static_cast<int>(item.options.size());
        if (vk == VK_UP || vk == VK_LEFT)
            m_nEditChoice = (m_nEditChoice + count - 1) % count;
        else if (vk == VK_DOWN || vk == VK_RIGHT)
            m_nEditChoice = (m_nEditChoice + 1) % count;
        else
            return true; // the editor keeps every key while open
    } else if (vk == VK_BACK) {
        if (!m_strEdit.empty())
            m_strEdit.pop_back();
        // Each editing key except a digit clears m_cTapKey, so the next digit starts a new
        // character.
        m_cTapKey = 0;
    } else if (IsDigitKey(vk)) {
        TypeDigit(static_cast<wchar_t>(vk));
    } else if ((vk == VK_SUBTRACT || vk == VK_OEM_MINUS) && item.kind != ConfigListItem::eText) {
        // This applies to numbers only; on text rows the minus key is swallowed.
        m_strEdit = ConfigListItem::SignToggled(m_strEdit);
        m_cTapKey = 0;
    } else if ((vk == VK_LEFT || vk == VK_RIGHT) && item.kind != ConfigListItem::eText) {
        m_strEdit = item.Stepped(m_strEdit, vk == VK_RIGHT ? 1 : -1);
        m_cTapKey = 0;
    } else if ((vk == VK_DECIMAL || vk == VK_OEM_PERIOD) && item.kind == ConfigListItem::eDouble) {
        m_strEdit += L'.';
        m_cTapKey = 0;
    } else {
        // Other keys are swallowed with no redraw. Up and down are swallowed too on number and
        // text rows, so the active row cannot move under an open editor.
        return true;
    }
    SetItemText(m_nEditRow, k_nValueColumn, GetEditorText().c_str());
    return true;
}

// Numbers take the digit; text rows with multi-tap characters for the key take the next of
// them while the same key comes again in time, else a new character.
void QxConfigListCtrl2::TypeDigit(wchar_t key)
{
    const ConfigListItem& item = m_items[static_cast<size_t>(m_nEditRow)];
    // key is a digit, so the index is 0..9.
    const std::wstring& chars = m_alphaChars[static_cast<size_t>(key - L'0')];
    if (item.kind != ConfigListItem::eText || chars.empty()) {
        m_strEdit += key;
        return;
    }
    const DWORD now = ::GetTickCount();
    // The DWORD subtraction stays correct when GetTickCount wraps.
    const bool again = key == m_cTapKey && now - m_nTapTime < k_nMultiTapMs && !m_strEdit.empty();
    // For example, with chars abc and key 2 pressed three times within a second, the text ends a,
    // then b, then c; a fourth press gives a again. A pause or another key appends a new
    // character.
    m_nTapIndex = again ? (m_nTapIndex + 1) % chars.size() : 0;
    if (again)
        m_strEdit.back() = chars[m_nTapIndex];
    else
        m_strEdit += chars[m_nTapIndex];
    m_cTapKey = key;
    m_nTapTime = now;
}

void QxConfigListCtrl2::CommitEditor()
{
    // The row is kept here because EndEditor resets m_nEditRow.
    const int row = m_nEditRow;
    ConfigListItem& item = m_items[static_cast<size_t>(row)];
    if (item.kind == ConfigListItem::eChoice) {
        // A choice takes the stepped position directly, with no check against limits.
        item.chosen = m_nEditChoice;
    } else if (!item.Commit(m_strEdit)) {
        // Out of its limits or not a number: the typed text stays for the user to correct.
        QXLOG(0, L"Settings list value refused: %s", m_strEdit.c_str());
        if (m_pHandler)
            m_pHandler->OnValueRefused(row, item.MinText().c_str(), item.MaxText().c_str());
        return;
    }
    // The handler hears the change after the editor has ended and the column shows the committed
    // value. The calls come in this order: OnChangeConfigList, OnChangeConfigList2,
    // OnEditorClosed.
    const int value = item.NotifyValue(); // the handler may change the items
    EndEditor();
    if (m_pHandler) {
        m_pHandler->OnChangeConfigList(row);
        m_pHandler->OnChangeConfigList2(row, value);
        m_pHandler->OnEditorClosed(row);
    }
}

void QxConfigListCtrl2::CloseEditor()
{
    // Returning here means no OnEditorClosed is sent for an editor that is not open.
    if (!IsEditorOpen())
        return;
    const int row = m_nEditRow;
    EndEditor();
    if (m_pHandler)
        m_pHandler->OnEditorClosed(row);
}

void QxConfigListCtrl2::EndEditor()
{
    const int row = m_nEditRow;
    m_nEditRow = -1;
    m_nEditChoice = -1;
    m_strEdit.clear();
    m_cTapKey = 0;
    // Redraws the stored value, which replaces the editor text; no handler is told here.
    ShowValue(row);
}
