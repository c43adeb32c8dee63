#include "DlgMain.h"

#include <iterator>

#include "CeDataExchange.h"
#include "FRFDoc.h"
#include "FRFPageHandOver.h"
#include "FRFPages.h"
#include "FRFParams.h"
#include "QXFileMgr.h"
#include "QXLibLog.h"
#include "ToolView.h"

namespace {

constexpr UINT k_nIdAppName = 2028;
constexpr UINT k_nIdStatus = 2009;
constexpr UINT k_nIdHelpTopic = 2096;
constexpr UINT k_nIdStartLabel = 2051;
constexpr UINT k_nIdSetUp = 4000;
constexpr UINT k_nIdReview = 4001;
constexpr UINT k_nIdStart = 4002;
constexpr UINT k_nIdExit = 10030;
constexpr UINT k_nIdDarker = 10093;
constexpr UINT k_nIdBrighter = 10094;
constexpr UINT k_nIdHelp = 10095;
constexpr UINT k_nMeasurementTitle = 2056;

const QXDialog::KeyInfo kKeys[] = {
    {0, DlgMain::eHelp, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdHelp},
    {1, DlgMain::eSetUp, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdSetUp},
    {2, DlgMain::eReview, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdReview},
    {102, DlgMain::eDarker, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdDarker},
    {103, DlgMain::eBrighter, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdBrighter},
    {4, DlgMain::eStart, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdStart},
    {5, DlgMain::eExit, QXDialog::KEYMAP_SIX_KEYS, true, true, k_nIdExit},
    {0, DlgMain::eHelp, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdHelp},
    {100, DlgMain::eReview, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdReview},
    {1, DlgMain::eSetUp, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdSetUp},
    {101, DlgMain::eDarker, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdDarker},
    {2, DlgMain::eStart, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdStart},
    {102, DlgMain::eBrighter, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdBrighter},
    {3, DlgMain::eExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, k_nIdExit},
};

QXLib::Str Text(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgMain::DlgMain(CWnd* parent) : ToolDialogMain(k_nTemplate, parent)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

void DlgMain::DoDataExchange(CDataExchange* dx)
{
    ToolDialogMain::DoDataExchange(dx);
    DDX_Control(dx, k_nListId, m_itemList);
}

QXLib::Str DlgMain::GetSetupExtension() { return FRFDoc::GetFileExt(); }
QXLib::Str DlgMain::GetLastMeasName() { return FRFDoc::GetLastMeasName(); }
QXLib::Str DlgMain::GetDefaultSetupName() { return FRFDoc::GetToolName(); }

bool DlgMain::ToolOnInitDialog()
{
    const bool result = ToolDialogMain::ToolOnInitDialog();
    SetWindowText(Text(k_nIdAppName));
    SetDlgItemText(k_nStatusControlId, Text(k_nIdStatus));
    return result;
}

void DlgMain::OnSkey(KeyID key)
{
    switch (key) {
    case eHelp:
        ShowHelpId(k_nIdHelpTopic);
        break;
    case eSetUp:
        SetupSelected();
        break;
    case eReview:
        OnReview();
        break;
    case eStart:
        StartSelected();
        break;
    case eExit:
        ExitTool();
        break;
    case eBrighter:
        IncreaseBrightness();
        break;
    case eDarker:
        DecreaseBrightness();
        break;
    default:
        break;
    }
}

void DlgMain::OnItemChanged(int item)
{
    const int count = static_cast<int>(m_itemList.SendMessage(LVM_GETITEMCOUNT, 0, 0));
    UpdateSoftKeys(count, item);
}

void DlgMain::UpdateSoftKeys(int count, int selected)
{
    if (selected == count - 2) {
        ChangeKeyInfoMap(eStart, BUTTON_HIDDEN, BUTTON_DISABLED, k_nIdStartLabel);
        ChangeKeyInfoMap(eSetUp, BUTTON_VISIBLE, BUTTON_ENABLED, k_nIdSetUp);
    } else if (selected == count - 1) {
        ChangeKeyInfoMap(eStart, BUTTON_HIDDEN, BUTTON_DISABLED, k_nIdStartLabel);
        ChangeKeyInfoMap(eSetUp, BUTTON_HIDDEN, BUTTON_DISABLED, k_nIdSetUp);
    } else if (selected >= 0 && selected < count - 2) {
        ChangeKeyInfoMap(eStart, BUTTON_VISIBLE, BUTTON_ENABLED, k_nIdStartLabel);
        ChangeKeyInfoMap(eSetUp, BUTTON_VISIBLE, BUTTON_ENABLED, k_nIdSetUp);
    } else {
        QXLOG(0, "DlgMain::UpdateSoftKeys -- Nothing to do as of now");
    }
}

void DlgMain::DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText)
{
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    if (!doc->LoadDataFile(setupPath)) {
        QXLOG(2, L"Unable to load Setup file %ls", static_cast<const wchar_t*>(setupPath));
        return;
    }
    ToolDialog* page = FRFPages::CreateSetupPage(GetParent(), itemText);
    if (!page) {
        QXLOG(0, "FRF::Setup window is not valid");
        return;
    }
    FRFHandOver(this, page, "FRF::ChangePage is not done");
}

void DlgMain::DoStart(const QXLib::Str& setupPath)
{
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    if (!doc->LoadDataFile(setupPath)) {
        QXLOG(2, L"Unable to load setup file %ls", static_cast<const wchar_t*>(setupPath));
        return;
    }
    FRFParams& params = GetParams();
    params.TranslateUnits();
    const FRFParams before(params);
    const bool space = QXFileMgr::CheckDiskSpaceOnMemory(params.GetSaveStorage(), QXFileMgr::eAskToGoOn, 0);
    const bool checked = params.CheckAutoSettings();
    if (!space || !checked) {
        params = before; // what the check took over stays only for a start that goes ahead
        return;
    }
    ToolDialog* page = FRFPages::CreateDisplayPage(GetParent(), k_nMeasurementTitle);
    if (!page) {
        QXLOG(2, "FRF::Display window is not valid");
        return;
    }
    doc->SaveSetupFile(FRFDoc::GetLastMeasPath());
    FRFHandOver(this, page, "FRF::ChangePage is not done");
}

void DlgMain::OnReview()
{
    FRFDoc::DataFolder() = QXFileMgr::GetPath(QXFileMgr::eFileData);
    ToolDialog* page = FRFPages::CreateFileManager(GetParent(), 2050, 0, QXLib::Str());
    if (!page) {
        QXLOG(0, "FRF::FileManager window is not valid");
        return;
    }
    FRFHandOver(this, page, "FRF::FileManager ChangePage is not done");
}
