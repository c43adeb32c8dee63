// DlgOperatorID: choosing, adding and deleting operator IDs.

#include "DlgOperatorID.h"

#include <iterator>

#include "AlphaNumDlg.h"
#include "CeDataExchange.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

using D = DlgOperatorID;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;
// Each of the seven commands appears once for the six-key layout (S) and once for the four-key
// layout (F). The constructor hands the whole table to the dialog through SetKeyInfoMap.
const QXDialog::KeyInfo kKeys[] = {
    {0, D::eKeyDeleteList, S, true, true, IDS_KEY_CLEAR},
    {2, D::eKeyAdd, S, true, true, IDS_KEY_ADD},
    {102, D::eKeyDarker, S, false, false, IDS_KEY_DARKER},
    {3, D::eKeyDeleteSelected, S, true, true, IDS_KEY_DELETE},
    {103, D::eKeyBrighter, S, false, false, IDS_KEY_BRIGHTER},
    {4, D::eKeySelect, S, true, true, IDS_KEY_SELECT_OPERATOR},
    {5, D::eKeyBack, S, true, true, IDS_KEY_BACK},
    {0, D::eKeyDeleteList, F, true, true, IDS_KEY_CLEAR},
    {1, D::eKeyAdd, F, true, true, IDS_KEY_ADD},
    {101, D::eKeyDarker, F, false, false, IDS_KEY_DARKER},
    {2, D::eKeySelect, F, true, true, IDS_KEY_SELECT_OPERATOR},
    {102, D::eKeyBrighter, F, false, false, IDS_KEY_BRIGHTER},
    {3, D::eKeyBack, F, true, true, IDS_KEY_BACK},
    {103, D::eKeyDeleteSelected, F, true, true, IDS_KEY_DELETE},
};

} // namespace

DlgOperatorID::DlgOperatorID(CWnd* parent) : ToolDialog(k_nTemplateId, parent, DLG_PAGE)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgOperatorID::~DlgOperatorID() = default;

void DlgOperatorID::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    // Binds m_list to the template's control k_nListId; every list call in this file needs that
    // binding.
    DDX_Control(dx, k_nListId, m_list);
}

void DlgOperatorID::PostNcDestroy()
{
    // Empties the list before the window goes. ClearList touches the control only while both
    // window handles exist; otherwise it just zeroes the count.
    ClearList();
    ToolDialog::PostNcDestroy();
}

QXLib::Str DlgOperatorID::GetStatusText()
{
    QXLib::Str text;
    text.LoadStringW(IDS_OPERATOR_STATUS);
    return text;
}

QXLib::Str DlgOperatorID::GetListFile()
{
    // Each GetOperatorList call builds a new KlvOperatorList on this path in the base folder, so
    // adding, deleting and reading all use the same file.
    return QXLib::FileSys::Join(GetKlvApp()->GetBaseFolder(), KlvOperatorList::k_szFileName);
}

bool DlgOperatorID::ToolOnInitDialog()
{
    RECT rect{};
    m_list.GetClientRect(&rect);
    // One untitled column as wide as the list's client area.
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, rect.right - rect.left);
    FillList();
    m_list.SetFont(GetFont());
    SetDfltControl(&m_list);
    GotoDlgCtrl(&m_list);
    return false;
}

void DlgOperatorID::AddItem(const QXLib::Str& text)
{
    // Items are appended at index m_nItems, which must equal the list's item count. A failed
    // insert is logged and still counted.
    if (m_list.InsertItem(m_nItems, text) < 0)
        QXLOG_VERIFY();
    ++m_nItems;
}

void DlgOperatorID::ClearList()
{
    if (m_hWnd && m_list.m_hWnd)
        m_list.DeleteAllItems();
    m_nItems = 0;
}

void DlgOperatorID::FillList()
{
    ClearList();
    std::vector<QXLib::Str> entries;
    // When the entries cannot be read, the list stays empty and nothing is selected.
    if (!GetOperatorList().GetEntries(entries))
        return;
    for (const QXLib::Str& entry : entries)
        AddItem(entry);
    // The first ID is offered, also after the list changed.
    if (m_nItems > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

QXLib::Str DlgOperatorID::GetSelectedText()
{
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The first selected item's text, or an empty string when none is selected.
    return item < 0 ? QXLib::Str() : QXLib::Str(m_list.GetItemText(item, 0));
}

void DlgOperatorID::AddOperator()
{
    std::vector<QXLib::Str> entries;
    if (!GetOperatorList().GetEntries(entries))
        return; // the file is there but cannot be read
    AlphaNumDlg entry;
    QXLib::Str prompt;
    prompt.LoadStringW(IDS_OPERATOR_PROMPT);
    // The entry starts empty. Focus goes back to the list whatever the answer, and the list is
    // refilled (selecting its first ID again) only when Add reports success.
    const int answer = entry.DoModal(prompt, QXLib::Str(), this);
    GotoDlgCtrl(&m_list);
    if (answer != IDOK)
        return;
    if (GetOperatorList().Add(entry.GetText()))
        FillList();
}

void DlgOperatorID::DeleteSelected()
{
    const QXLib::Str selected = GetSelectedText();
    if (selected.IsEmpty())
        return;
    // The list is refilled only when Remove succeeds, so a failed delete leaves the shown IDs as
    // they were.
    if (GetOperatorList().Remove(selected))
        FillList();
}

void DlgOperatorID::DeleteList()
{
    // The delete's result is ignored; the list is then refilled from whatever the file yields.
    QXLib::FileSys::DeleteFile(GetListFile(), 0, 0);
    FillList();
}

void DlgOperatorID::OnFire()
{
    // Without a selection nothing happens. With one, the ID goes into the current results when
    // there are any, and the results page follows only while the tool view window exists.
    if (m_list.GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    if (QXKlv::Results* results = GetKlvResults())
        results->SetOperatorID(GetSelectedText());
    ToolView* view = ToolView::GetToolView();
    if (::IsWindow(view->GetSafeHwnd()))
        HandOverPage(this, KlvPages::CreateResults(view));
}

void DlgOperatorID::OnSkey(KeyID key)
{
    switch (key) {
    case eKeyBack:
        // Back leaves for the main menu without touching the results; eKeySelect below takes the
        // same path as the fire key.
        HandOverPage(this, KlvPages::CreateMainMenu(ToolView::GetToolView()));
        break;
    case eKeyDeleteList:
        DeleteList();
        break;
    case eKeyAdd:
        AddOperator();
        break;
    case eKeyDeleteSelected:
        DeleteSelected();
        break;
    case eKeySelect:
        OnFire();
        break;
    case eKeyBrighter:
        IncreaseBrightness();
        break;
    case eKeyDarker:
        DecreaseBrightness();
        break;
    default:
        break;
    }
}

namespace KlvPages {

ToolDialog* CreateOperatorID(CWnd* parent) { return new DlgOperatorID(parent); }

} // namespace KlvPages

} // namespace Kalvenor
