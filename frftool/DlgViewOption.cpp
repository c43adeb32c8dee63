/*
 * Builds the view-options page's one list item from the handler's options, and hands the choice
 * back to the handler only when OK is pressed. The constructor starts the selection at the
 * handler's current trace view option. ToolOnInitDialog then creates the list, fills it through
 * CreateViewOptions and moves focus to it. While the list's editor is open, the editor callbacks
 * bring in the editor keys and numeric entry. OK and Escape first close an open editor before
 * acting on the page.
 */
#include "DlgViewOption.h"

#include <iterator>

#include "FRFStringIds.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"
#include "ViewOptionHandler.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// Every function is listed twice, once for each value of the third field. The two editor entries
// carry false in both flag fields; they are brought forward only while the editor is open (see
// OnEditorOpened).
const QXDialog::KeyInfo k_aKeys[] = {
    {1, DlgViewOption::eFirstOption, 2, true, true, IDS_KEY_RESET},
    {2, DlgViewOption::eOk, 2, true, true, IDS_KEY_OK},
    {3, DlgViewOption::eCancel, 2, true, true, IDS_KEY_BACK},
    {4, DlgViewOption::eEditorBackspace, 2, false, false, IDS_KEY_BACKSPACE},
    {5, DlgViewOption::eEditorEnter, 2, false, false, IDS_KEY_OK},
    {1, DlgViewOption::eFirstOption, 1, true, true, IDS_KEY_RESET},
    {2, DlgViewOption::eOk, 1, true, true, IDS_KEY_OK},
    {3, DlgViewOption::eCancel, 1, true, true, IDS_KEY_BACK},
    {2, DlgViewOption::eEditorBackspace, 1, false, false, IDS_KEY_BACKSPACE},
    {3, DlgViewOption::eEditorEnter, 1, false, false, IDS_KEY_OK},
};

} // namespace

// m_eSelectedOption is declared before m_options, so it already holds the handler's current option
// when the labelled enum is bound to its address.
DlgViewOption::DlgViewOption(CWnd* parent)
    : ToolSetupDialog(k_nTemplateId, parent, DLG_MODAL),
      m_eSelectedOption(ViewOptionHandler::Instance()->GetTraceViewOption()), m_options(&m_eSelectedOption)
{
    SetKeyInfoMap(static_cast<int>(std::size(k_aKeys)), k_aKeys);
}

QXLib::Str DlgViewOption::ItemLabel() const { return LoadText(IDS_VIEW_TRACES); }

bool DlgViewOption::ToolOnInitDialog()
{
    ToolSetupDialog::ToolOnInitDialog();
    SetCaption(LoadText(IDS_VIEW_OPTIONS));
    if (!CreateConfigListCtrl(&m_list, k_nListId, k_nPlaceholderId, 1))
        QXLOG_VERIFY();
    // Fills the list before the hint below reads how many entries were added.
    CreateViewOptions();
    // The hint names the keys that change the choice, or says that there is none to make.
    if (CWnd* hint = GetDlgItem(k_nHintId)) {
        hint->SetFont(GetSecondFont(), TRUE);
        // More than one entry gets the hint naming the keys that change it; one or none gets the
        // single-choice hint.
        hint->SetWindowText(LoadText(m_options.GetNumEntries() > 1 ? IDS_VIEW_HINT_CHOOSE : IDS_VIEW_HINT_ONE_CHOICE));
    }
    if (m_list.m_hWnd) {
        m_list.SetFont(GetSecondFont(), TRUE);
        // Focus is moved to the list by hand, and any open editor is closed, so the page opens on
        // item 0 without editing.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
        SetDfltControl(&m_list);
        m_list.CloseEditor();
        AttachConfigList(&m_list);
        m_list.SelectItemByIndex(0);
    }
    return false;
}

void DlgViewOption::CreateViewOptions()
{
    // Rebinding the enum first means a repeated call starts from no labels instead of adding the
    // handler's rows a second time. Labels keep the handler's order, so the first row becomes
    // index 0.
    m_options = LabelledEnum<std::int32_t>(&m_eSelectedOption);
    const QXLib::Array<ViewOptionHandler::OptionInfo> rows = ViewOptionHandler::Instance()->GetOptions();
    for (int i = 0; i < rows.GetNumElements(); ++i)
        m_options.AddLabel(rows[i].nOption, static_cast<unsigned>(rows[i].nLabelId));
    if (m_options.GetNumEntries() == 0) {
        QXLOG(2, "CreateViewOptions() - Failed to populate enum array");
        return;
    }
    const QXLib::Str label = ItemLabel();
    // Removing the row by its label before adding it keeps the list at one item when this runs
    // again.
    m_list.RemoveItem(label);
    if (m_list.AddListBoxItem(label))
        m_options.PopulateListBoxItem(label, 0, m_list);
}

void DlgViewOption::SetViewOptions()
{
    // The list's value is an index into m_options; a negative index leaves the handler's option
    // unchanged.
    const int index = m_list.GetValueAsIndexFromListBoxItem(ItemLabel());
    if (index < 0) {
        QXLOG(2, "DlgViewOption::SetViewOptions() -- Selected index is erroneous");
        return;
    }
    ViewOptionHandler::Instance()->SetTraceViewOption(m_options.GetValueFromIndex(index));
}

// The reset key picks index 0, the handler's first option; like any change, it reaches the handler
// only on OK.
void DlgViewOption::SelectFirstOption() { m_list.SetValueAsIndexForListBoxItem(ItemLabel(), 0, 0); }

void DlgViewOption::OnOK()
{
    // While editing, the first OK only commits the editor; a second OK applies the choice and
    // closes the page.
    if (m_list.IsEditorOpen()) {
        m_list.CloseEditor();
        return;
    }
    SetViewOptions();
    QXDialog::OnOK();
}

void DlgViewOption::OnEscButton()
{
    if (m_list.IsEditorOpen())
        ToolSetupDialog::OnEscButton();
    else
        OnSkey(eCancel);
}

void DlgViewOption::OnSkey(KeyID key)
{
    switch (key) {
    case eOk:
        OnOK();
        return;
    case eCancel:
        // Cancel leaves without SetViewOptions, so the handler keeps the option it had.
        m_list.CloseEditor();
        QXDialog::OnCancel();
        return;
    case eEditorBackspace:
    case eEditorEnter:
        return; // they act in the open editor
    case eFirstOption:
        break;
    // An unknown key is logged and then acts as the reset key does.
    default:
        QXLOG(2, "Unknown function code %d", key);
        break;
    }
    m_list.CloseEditor();
    SelectFirstOption();
}

void DlgViewOption::OnEditorOpened(int item)
{
    QXLOG(0, "Editor opened for item #%d", item);
    // Saves the page's key map and shows the editor keys; OnEditorClosed restores the saved map,
    // so the two must run in pairs.
    if (!ShowEditorKeys(-1, eEditorEnter))
        QXLOG(2, "Error saving key info map");
    StartNumericEntry();
}

void DlgViewOption::OnEditorClosed(int item)
{
    QXLOG(0, "Editor closed for item #%d", item);
    if (!RestoreKeyInfoMap())
        QXLOG(2, "Error restoring key info map");
    StopNumericEntry();
}

} // namespace FRFTool
