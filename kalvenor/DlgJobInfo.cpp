// DlgJobInfo: the page on which the job's client, machine and technician are typed.

#include "DlgJobInfo.h"

#include <iterator>

#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// The style given to CreateConfigListCtrl; the next two values go with each synthesised backspace,
// as its extra info and its scan code.
constexpr DWORD k_nListStyle = 1;
constexpr DWORD k_nSynthesisedKeyInfo = 4;
constexpr BYTE k_nBackspaceScan = 0x0E;

using D = DlgJobInfo;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;
// In both layouts cancel and backspace sit at 0 and 1 and select sits at the last position; the
// brightness keys are placed above 100 and have both boolean fields false.
const QXDialog::KeyInfo kKeys[] = {
    {0, D::eKeyCancel, S, true, true, IDS_KEY_CANCEL},
    {1, D::eKeyBackspace, S, true, true, IDS_KEY_BACKSPACE},
    {102, D::eKeyDarker, S, false, false, IDS_KEY_DARKER},
    {103, D::eKeyBrighter, S, false, false, IDS_KEY_BRIGHTER},
    {5, D::eKeySelect, S, true, true, IDS_KEY_SELECT_JOB},
    {0, D::eKeyCancel, F, true, true, IDS_KEY_CANCEL},
    {1, D::eKeyBackspace, F, true, true, IDS_KEY_BACKSPACE},
    {101, D::eKeyDarker, F, false, false, IDS_KEY_DARKER},
    {102, D::eKeyBrighter, F, false, false, IDS_KEY_BRIGHTER},
    {3, D::eKeySelect, F, true, true, IDS_KEY_SELECT_JOB},
};

} // namespace

// The mode decides where GoBack leads: the stored results page or the main menu.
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
    // Loads the job data before filling the list, so the rows show stored values. The rows are
    // client, machine and technician in that order, matching the row members, and the client row
    // starts selected; if the list was not created the page opens empty.
    if (!CreateConfigListCtrl(&m_list, k_nListId, k_nPlaceholderId, k_nListStyle))
        QXLOG_VERIFY();
    JobData* job = JobData::Instance();
    job->Load();
    if (m_list.m_hWnd) {
        m_list.AddTextItem(Label(IDS_JOB_CLIENT), job->GetClient());
        m_list.AddTextItem(Label(IDS_JOB_MACHINE), job->GetMachine());
        m_list.AddTextItem(Label(IDS_JOB_TECHNICIAN), job->GetTechnician());
        m_list.SelectItemByIndex(m_nClientRow);
        SetDfltControl(&m_list);
        GotoDlgCtrl(&m_list);
        m_list.ShowWindow(SW_SHOW);
        AttachConfigList(&m_list);
    }
    return false;
}

QXLib::Str DlgJobInfo::GetStatusText() { return Label(IDS_JOB_INFO_STATUS); }

void DlgJobInfo::CloseEditor()
{
    // The list takes an open editor's text on Enter.
    if (m_list.m_hWnd && m_list.IsEditorOpen())
        m_list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}

BOOL DlgJobInfo::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        // F2 acts as backspace before the dialog sees it; F4 and F6 only close an open editor and
        // otherwise pass on to the base class.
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

// Injects a backspace press and release into the input stream, so the focused control, such as an
// open editor, deletes a character.
void DlgJobInfo::SendBackspace()
{
    ::keybd_event(VK_BACK, k_nBackspaceScan, 0, k_nSynthesisedKeyInfo);
    ::keybd_event(VK_BACK, k_nBackspaceScan, KEYEVENTF_KEYUP, k_nSynthesisedKeyInfo);
}

void DlgJobInfo::OnSkey(KeyID key)
{
    QXLOG_BLOCK("DlgJobInfo::OnSkey");
    // Cancel restores the values saved at load, select commits, the brightness keys adjust the
    // display and unknown keys are ignored.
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
    // While an editor is open, select only commits that edit; the next select reads the three rows
    // by label, writes each to the job data and the registry, clears the application's saved
    // folder and leaves.
    if (m_list.m_hWnd && m_list.IsEditorOpen()) {
        QXLOG(0, "Closing editor");
        CloseEditor();
        return;
    }
    QXLOG(0, "Editor already closed, read job data");
    JobData* job = JobData::Instance();
    std::wstring client, machine, technician;
    m_list.GetTextItem(Label(IDS_JOB_CLIENT), client);
    m_list.GetTextItem(Label(IDS_JOB_MACHINE), machine);
    m_list.GetTextItem(Label(IDS_JOB_TECHNICIAN), technician);
    job->SetClient(QXLib::Str(client));
    job->SetMachine(QXLib::Str(machine));
    job->SetTechnician(QXLib::Str(technician));
    GetKlvApp()->SetSavedFolder(QXLib::Str());
    GoBack();
}

void DlgJobInfo::DoCancel()
{
    QXLOG_BLOCK("DlgJobInfo::DoCancel");
    // Restores the earlier values in memory only, since no setter runs, and forces the main menu
    // as the destination even when the page was opened before the stored results.
    JobData::Instance()->RestoreSaved();
    m_nMode = eModeMainMenu;
    GoBack();
}

void DlgJobInfo::GoBack()
{
    ToolView* view = ToolView::GetToolView();
    // Without a live view window the page stays.
    if (!::IsWindow(view->GetSafeHwnd()))
        return;
    ToolDialog* next = nullptr;
    if (m_nMode == eModeStoredMeasurements)
        next = KlvPages::CreateStoredResults(view);
    else
        next = KlvPages::CreateMainMenu(view);
    HandOverPage(this, next);
}

namespace KlvPages {

ToolDialog* CreateJobInfo(CWnd* parent) { return new DlgJobInfo(parent, DlgJobInfo::eModeMainMenu); }

// Opens the same page, but a select leads on to the stored results instead of the main menu.
ToolDialog* CreateJobInfoBeforeStoredResults(CWnd* parent)
{
    return new DlgJobInfo(parent, DlgJobInfo::eModeStoredMeasurements);
}

} // namespace KlvPages

} // namespace Kalvenor
