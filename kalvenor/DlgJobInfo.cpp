// DlgJobInfo: the page on which the job's client, machine and technician are typed.

#include "DlgJobInfo.h"

#include <iterator>

#include "DlgMain.h"
#include "DlgViewStoredMeasurements.h"
#include "KlvApp.h"
#include "KlvPageHandOver.h"
#include "QXLibLog.h"
#include "ToolView.h"

namespace {

constexpr UINT k_nStatusText = 2090;
constexpr UINT k_nSelectLabel = 2083;
constexpr UINT k_nCancelLabel = 10099;
constexpr UINT k_nBackspaceLabel = 10091;
constexpr UINT k_nDarkerLabel = 10093;
constexpr UINT k_nBrighterLabel = 10094;
constexpr DWORD k_nListStyle = 1;
constexpr DWORD k_nSynthesisedKeyInfo = 4;
constexpr BYTE k_nBackspaceScan = 0x0E;

using D = DlgJobInfo;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;
const QXDialog::KeyInfo kKeys[] = {
    {0, D::eKeyCancel, S, true, true, k_nCancelLabel},
    {1, D::eKeyBackspace, S, true, true, k_nBackspaceLabel},
    {102, D::eKeyDarker, S, false, false, k_nDarkerLabel},
    {103, D::eKeyBrighter, S, false, false, k_nBrighterLabel},
    {5, D::eKeySelect, S, true, true, k_nSelectLabel},
    {0, D::eKeyCancel, F, true, true, k_nCancelLabel},
    {1, D::eKeyBackspace, F, true, true, k_nBackspaceLabel},
    {101, D::eKeyDarker, F, false, false, k_nDarkerLabel},
    {102, D::eKeyBrighter, F, false, false, k_nBrighterLabel},
    {3, D::eKeySelect, F, true, true, k_nSelectLabel},
};

} // namespace

DlgJobInfo::DlgJobInfo(CWnd* parent, int mode) : ToolSetupDialog(k_nTemplateId, parent, DLG_PAGE), m_nMode(mode)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgJobInfo::~DlgJobInfo() = default;

QXLib::Str DlgJobInfo::Label(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

bool DlgJobInfo::ToolOnInitDialog()
{
    if (!CreateConfigListCtrl(&m_list, k_nListId, k_nPlaceholderId, k_nListStyle))
        QXLOG_VERIFY();
    JobData* job = JobData::Instance();
    job->Load();
    if (m_list.m_hWnd) {
        m_list.AddTextItem(Label(k_nClientLabel), job->GetClient());
        m_list.AddTextItem(Label(k_nMachineLabel), job->GetMachine());
        m_list.AddTextItem(Label(k_nTechnicianLabel), job->GetTechnician());
        m_list.SelectItemByIndex(m_nClientRow);
        SetDfltControl(&m_list);
        GotoDlgCtrl(&m_list);
        m_list.ShowWindow(SW_SHOW);
        AttachConfigList(&m_list);
    }
    return false;
}

QXLib::Str DlgJobInfo::GetStatusText() { return Label(k_nStatusText); }

void DlgJobInfo::CloseEditor()
{
    // The list takes an open editor's text on Enter.
    if (m_list.m_hWnd && m_list.IsEditorOpen())
        m_list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}

BOOL DlgJobInfo::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_F2) {
            SendBackspace();
            return TRUE;
        }
        if ((msg->wParam == VK_F4 || msg->wParam == VK_F6) && m_list.m_hWnd && m_list.IsEditorOpen()) {
            CloseEditor();
            return TRUE;
        }
    }
    return ToolDialog::PreTranslateMessage(msg);
}

void DlgJobInfo::SendBackspace()
{
    ::keybd_event(VK_BACK, k_nBackspaceScan, 0, k_nSynthesisedKeyInfo);
    ::keybd_event(VK_BACK, k_nBackspaceScan, KEYEVENTF_KEYUP, k_nSynthesisedKeyInfo);
}

void DlgJobInfo::OnSkey(KeyID key)
{
    QXLOG_BLOCK("DlgJobInfo::OnSkey");
    switch (key) {
    case eKeyCancel:
        DoCancel();
        break;
    case eKeyBrighter:
        IncreaseBrightness();
        break;
    case eKeyDarker:
        DecreaseBrightness();
        break;
    case eKeySelect:
        DoSelect();
        break;
    case eKeyBackspace:
        SendBackspace();
        break;
    default:
        break;
    }
}

void DlgJobInfo::OnFire()
{
    QXLOG_BLOCK("DlgJobInfo::OnFire");
    DoSelect();
}

void DlgJobInfo::DoSelect()
{
    QXLOG_BLOCK("DlgJobInfo::DoSelect");
    if (m_list.m_hWnd && m_list.IsEditorOpen()) {
        QXLOG(0, "Closing editor");
        CloseEditor();
        return;
    }
    QXLOG(0, "Editor already closed, read job data");
    JobData* job = JobData::Instance();
    std::wstring client, machine, technician;
    m_list.GetTextItem(Label(k_nClientLabel), client);
    m_list.GetTextItem(Label(k_nMachineLabel), machine);
    m_list.GetTextItem(Label(k_nTechnicianLabel), technician);
    job->SetClient(QXLib::Str(client));
    job->SetMachine(QXLib::Str(machine));
    job->SetTechnician(QXLib::Str(technician));
    GetKlvApp()->SetSavedFolder(QXLib::Str());
    GoBack();
}

void DlgJobInfo::DoCancel()
{
    QXLOG_BLOCK("DlgJobInfo::DoCancel");
    JobData::Instance()->RestoreSaved();
    m_nMode = eModeMainMenu;
    GoBack();
}

void DlgJobInfo::GoBack()
{
    ToolView* view = ToolView::GetToolView();
    if (!::IsWindow(view->GetSafeHwnd()))
        return;
    ToolDialog* next = nullptr;
    if (m_nMode == eModeStoredMeasurements)
        next = new DlgViewStoredMeasurements(view, QXLib::Str());
    else
        next = new DlgMain(view);
    KlvHandOver(this, next);
}
