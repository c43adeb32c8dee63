#include "DlgViewOption.h"

#include <iterator>

#include "QXLibLog.h"
#include "ViewOptionHandler.h"

namespace {

constexpr UINT k_nIdHintChoose = 2068;
constexpr UINT k_nIdHintOneChoice = 2069;

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

const QXDialog::KeyInfo k_aKeys[] = {
    {1, DlgViewOption::eFirstOption, 2, true, true, 4007},
    {2, DlgViewOption::eOk, 2, true, true, 10086},
    {3, DlgViewOption::eCancel, 2, true, true, 10030},
    {4, DlgViewOption::eEditorBackspace, 2, false, false, 10091},
    {5, DlgViewOption::eEditorEnter, 2, false, false, 10086},
    {1, DlgViewOption::eFirstOption, 1, true, true, 4007},
    {2, DlgViewOption::eOk, 1, true, true, 10086},
    {3, DlgViewOption::eCancel, 1, true, true, 10030},
    {2, DlgViewOption::eEditorBackspace, 1, false, false, 10091},
    {3, DlgViewOption::eEditorEnter, 1, false, false, 10086},
};

} // namespace

DlgViewOption::DlgViewOption(CWnd* parent)
    : ToolSetupDialog(k_nTemplateId, parent, DLG_MODAL),
      m_eSelectedOption(ViewOptionHandler::Instance()->GetTraceViewOption()), m_options(&m_eSelectedOption)
{
    SetKeyInfoMap(static_cast<int>(std::size(k_aKeys)), k_aKeys);
}

QXLib::Str DlgViewOption::ItemLabel() const { return LoadText(k_nItemLabelId); }

bool DlgViewOption::ToolOnInitDialog()
{
    ToolSetupDialog::ToolOnInitDialog();
    SetCaption(LoadText(k_nCaptionId));
    if (!CreateConfigListCtrl(&m_list, k_nListId, k_nPlaceholderId, 1))
        QXLOG(2, "VERIFY (0x%08X)", static_cast<unsigned>(::GetLastError()));
    CreateViewOptions();
    // The hint names the keys that change the choice, or says that there is none to make.
    if (CWnd* hint = GetDlgItem(k_nHintId)) {
        hint->SetFont(GetSecondFont(), TRUE);
        hint->SetWindowText(LoadText(m_options.GetNumEntries() > 1 ? k_nIdHintChoose : k_nIdHintOneChoice));
    }
    if (m_list.m_hWnd) {
        m_list.SetFont(GetSecondFont(), TRUE);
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
    m_options = LabelledEnum<std::int32_t>(&m_eSelectedOption);
    const QXLib::Array<ViewOptionHandler::OptionInfo> rows = ViewOptionHandler::Instance()->GetOptions();
    for (int i = 0; i < rows.GetNumElements(); ++i)
        m_options.AddLabel(rows[i].nOption, static_cast<unsigned>(rows[i].nLabelId));
    if (m_options.GetNumEntries() == 0) {
        QXLOG(2, "CreateViewOptions() - Failed to populate enum array");
        return;
    }
    const QXLib::Str label = ItemLabel();
    m_list.RemoveItem(label);
    if (m_list.AddListBoxItem(label))
        m_options.PopulateListBoxItem(label, 0, m_list);
}

void DlgViewOption::SetViewOptions()
{
    const int index = m_list.GetValueAsIndexFromListBoxItem(ItemLabel());
    if (index < 0) {
        QXLOG(2, "DlgViewOption::SetViewOptions() -- Selected index is erroneous");
        return;
    }
    ViewOptionHandler::Instance()->SetTraceViewOption(m_options.GetValueFromIndex(index));
}

void DlgViewOption::SelectFirstOption() { m_list.SetValueAsIndexForListBoxItem(ItemLabel(), 0, 0); }

void DlgViewOption::OnOK()
{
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
        m_list.CloseEditor();
        QXDialog::OnCancel();
        return;
    case eEditorBackspace:
    case eEditorEnter:
        return; // they act in the open editor
    case eFirstOption:
        break;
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
