/*
 * Runs the main-menu page. Initialisation fills the icon list and focuses its first item. On the
 * process's first initialisation of an off-route run, it also posts eMSG_LAUNCH_LAST_MEAS, which
 * WindowProc turns into OnLaunchLastMeas. The fire key and StartSelected turn the selected item's
 * type into a setup path through GetSelectedSetupPath and hand it to the program's DoSetup or
 * DoStart. Shift+2 adds a bias check, and typed codes switch the common ICP mode or the
 * memory-usage display.
 */
#include "ToolDialogMain.h"

#include "DataAcquisition.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QueryDlg.h"
#include "ToolApp.h"
#include "ToolStringIds.h"

using namespace ToolIds;

// Static, so it is shared by every main page: only the first initialisation in the process can
// post the launch.
bool ToolDialogMain::c_bFirstInit = true;

ToolDialogMain::ToolDialogMain(UINT templateId, CWnd* parent, DLG_MODE mode) : ToolDialog(templateId, parent, mode) {}

ToolDialogMain::~ToolDialogMain() = default;

bool ToolDialogMain::ToolOnInitDialog()
{
    QXLOG_BLOCK("ToolDialogMain::ToolOnInitDialog");
    EnableMemoryDebug(ToolApp::IsMemDB());
    // The base returns false, and that answer is what this method returns.
    const bool result = ToolDialog::ToolOnInitDialog();

    if (c_bFirstInit) {
        c_bFirstInit = false;
        QXLOG(0, "First ToolDialogMain init...");
        if (ToolApp::IsOffRoute()) {
            QXLOG(0, "Posting eMSG_LAUNCH_LAST_MEAS");
            // This is posted rather than called, so the launch runs after this initialisation has
            // filled and focused the list.
            PostMessage(eMSG_LAUNCH_LAST_MEAS, 0, 0);
        }
    }

    m_itemList.SetFont(QXDialog::GetFont(), TRUE);
    m_itemList.FillList(GetSetupPrefix(), GetSetupExtension(), GetLastMeasName(), GetDefaultSetupName(), GetReviewName());
    m_itemList.SetHandler(this);

    // On an empty list, nothing is selected and the default control is left as it was.
    if (m_itemList.GetItemCount() > 0) {
        m_itemList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // TRUE tells WM_NEXTDLGCTL that wParam is a window handle and not a direction.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_itemList.GetSafeHwnd()), TRUE);
        SetDfltControl(&m_itemList);
    }
    return result;
}

LRESULT ToolDialogMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is handled here, so the base WindowProc never sees this message.
    if (message == eMSG_LAUNCH_LAST_MEAS) {
        OnLaunchLastMeas();
        return 0;
    }
    return ToolDialog::WindowProc(message, wParam, lParam);
}

void ToolDialogMain::OnFire()
{
    // A list without a valid record at the selected index gives eMainSetupItemNone, which reaches
    // the default branch.
    const MainSetupItemType type = m_itemList.GetSelectedItemType();
    switch (type) {
    case eMainSetupItemLastMeas:
    case eMainSetupItemNewMeas:
    case eMainSetupItemStoredSetup:
        SetupSelected();
        break;
    case eMainSetupItemReview:
        OnReview();
        break;
    default:
        QXLOG(2, "OnFire: Unknown MainSetupItemType = %d", static_cast<int>(type));
        break;
    }
}

bool ToolDialogMain::GetSelectedSetupPath(QXLib::Str& path)
{
    // The path is emptied first, so a false return always leaves it empty.
    path.Empty();
    QXLib::Str folder;
    switch (m_itemList.GetSelectedItemType()) {
    case eMainSetupItemLastMeas:
        folder = QXFileMgr::GetPath(QXFileMgr::eFileProgram, QXFileMgr::eStorageInternal);
        break;
    case eMainSetupItemNewMeas:
        folder = QXFileMgr::GetPath(QXFileMgr::eFileProgramData, QXFileMgr::eStorageInternal);
        break;
    case eMainSetupItemStoredSetup:
        folder = QXFileMgr::GetPath(QXFileMgr::eFileSetups, QXFileMgr::eStorageInternal);
        break;
    default:
        return false;
    }
    // The item name of a stored setup is its file name without extension, prefix included, so "$A
    // Pump" becomes the setups folder + "$A Pump" + the extension.
    path = folder + m_itemList.GetSelectedItemName() + GetSetupExtension();
    return true;
}

void ToolDialogMain::SetupSelected()
{
    QXLib::Str path;
    if (GetSelectedSetupPath(path))
        DoSetup(path, m_itemList.GetSelectedItemText());
}

void ToolDialogMain::StartSelected()
{
    // The question is asked only when the ICP mode is not automatic; any answer but Yes stops the
    // start.
    if (QXCommonSetup::Instance()->GetIcpMode() != QXCommonSetup::eIcpAutomatic &&
        QueryDlg::MsgBoxId(IDS_ICP_NOT_AUTOMATIC, MB_YESNO) != IDYES) { // a power cycle closes it with Cancel
        QXLOG(0, "Start cancelled by user (non-auto ICP)");
        return;
    }
    QXLib::Str path;
    if (GetSelectedSetupPath(path))
        DoStart(path);
}

void ToolDialogMain::OnReview() { QXLOG(2, "ToolDialogMain: OnReview method missing"); }

void ToolDialogMain::DoSetup(const QXLib::Str&, const QXLib::Str&) { QXLOG(2, "ToolDialogMain: DoSetup method missing"); }

void ToolDialogMain::DoStart(const QXLib::Str&) { QXLOG(2, "ToolDialogMain: DoStart method missing"); }

void ToolDialogMain::OnLaunchLastMeas()
{
    QXLOG(0, "eMSG_LAUNCH_LAST_MEAS received, selecting item zero and launching it");
    // This lets the program's page react to item 0; the base handler does nothing.
    OnItemChanged(0);
    // Only the last measurement is launched; a list without it launches nothing.
    if (m_itemList.GetItemType(0) != eMainSetupItemLastMeas || m_itemList.GetSelectedIndex() != 0) {
        QXLOG(2, "No last measurement to launch");
        return;
    }
    OnFire();
}

void ToolDialogMain::OnDigitButton(int digit)
{
    constexpr int k_nBiasCheckModel = 3;
    QXLib::Str path;
    QXLib::Array<DlgBiasCheck::InputCfg> inputs;
    // The conditions run left to right, so the setup path and its inputs are looked up only for
    // Shift+2 on model 3; the review item fails GetSelectedSetupPath and falls through to the
    // base.
    if (digit == 2 && IsShiftKeyPressed() && QXLib::Plat::Instance()->GetModelType() == k_nBiasCheckModel &&
        GetSelectedSetupPath(path) && GetBiasCheckInputs(path, inputs) && inputs.GetNumElements() > 0) {
        {
            DlgBiasCheck check(inputs);
            check.SetMsgBoxType(MB_OK);
            check.Run(this, IDS_BIAS_PROMPT);
        }
        // When a data acquisition instance exists, its setup is restored and applied again after
        // the check has closed.
        if (DataAcquisition* daq = DataAcquisitionIfc::Instance()) {
            daq->RestoreSetup();
            daq->ApplySetup();
        }
        return;
    }
    ToolDialog::OnDigitButton(digit);
}

bool ToolDialogMain::ProcessKeyCode(std::int32_t code)
{
    // Codes the base accepts take precedence; the shown base accepts none, so every code reaches
    // the switch.
    if (ToolDialog::ProcessKeyCode(code))
        return true;
    QXCommonSetup* setup = QXCommonSetup::Instance();
    // Each ICP code sets the mode in the common setup, confirms it in a message box and reports
    // the code as handled.
    switch (code) {
    case k_nCodeIcpOff:
        setup->SetIcpMode(QXCommonSetup::eIcpOff);
        ShowServiceMessage(L"ICP Off");
        return true;
    case k_nCodeIcpOn:
        setup->SetIcpMode(QXCommonSetup::eIcpOn);
        ShowServiceMessage(L"ICP On");
        return true;
    case k_nCodeIcpAuto:
        setup->SetIcpMode(QXCommonSetup::eIcpAutomatic);
        ShowServiceMessage(L"ICP Auto");
        return true;
    case k_nCodeMemUsage:
        // The code stays open: further digits go on building it.
        if (ToolDialog::IsMemUsageEnabled()) {
            ToolDialog::DisableMemUsage();
            ShowServiceMessage(L"Mem usage disabled");
        } else {
            ToolDialog::EnableMemUsage();
            ShowServiceMessage(L"Mem usage enabled");
        }
        return false;
    default:
        return false;
    }
}

void ToolDialogMain::ShowServiceMessage(const wchar_t* text) { QueryDlg::MsgBox(text, MB_OK); }
