/*
 * Runs the FRF tool's main menu page. The key table gives one entry per function for each of the
 * two key layouts, and OnSkey sends each key to its handler. OnItemChanged passes the list's row
 * count and the selected row to UpdateSoftKeys, which shows or hides Start and Set up. DoSetup and
 * DoStart both load the chosen setup file into the document before they create the next page.
 * Failed steps are logged and leave the menu in place. DoStart puts the parameters back as they
 * were when its checks do not pass. OnReview points the data folder at the file-data path before
 * it opens the browser.
 */
#include "DlgMain.h"

#include <iterator>

#include "CeDataExchange.h"
#include "FRFDoc.h"
#include "FRFStringIds.h"
#include "FRFPages.h"
#include "FRFParams.h"
#include "PageHandOver.h"
#include "QXFileMgr.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

// Each of the seven functions appears once in the six-key layout and once in the four-key layout.
// The order of the entries differs between the two layouts, so match entries by function, not by
// position in the table.
const QXDialog::KeyInfo kKeys[] = {
    {0, DlgMain::eHelp, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_HELP},
    {1, DlgMain::eSetUp, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_MENU_SET_UP},
    {2, DlgMain::eReview, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_MENU_REVIEW},
    {102, DlgMain::eDarker, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_DARKER},
    {103, DlgMain::eBrighter, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BRIGHTER},
    {4, DlgMain::eStart, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_MENU_START},
    {5, DlgMain::eExit, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BACK},
    {0, DlgMain::eHelp, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_HELP},
    {100, DlgMain::eReview, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_MENU_REVIEW},
    {1, DlgMain::eSetUp, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_MENU_SET_UP},
    {101, DlgMain::eDarker, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_DARKER},
    {2, DlgMain::eStart, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_MENU_START},
    {102, DlgMain::eBrighter, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BRIGHTER},
    {3, DlgMain::eExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BACK},
};

// Loads a string resource into a new Str. Used for the window caption and the status line.
QXLib::Str Text(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgMain::DlgMain(CWnd* parent) : ToolDialogMain(k_nTemplate, parent)
{
    // The count comes from std::size, so adding or removing entries in kKeys needs no other
    // change.
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

void DlgMain::DoDataExchange(CDataExchange* dx)
{
    ToolDialogMain::DoDataExchange(dx);
    // Binds m_itemList to the list control, so that OnItemChanged can ask it for its row count.
    DDX_Control(dx, k_nListId, m_itemList);
}

QXLib::Str DlgMain::GetSetupExtension() { return FRFDoc::GetFileExt(); }
QXLib::Str DlgMain::GetLastMeasName() { return FRFDoc::GetLastMeasName(); }
QXLib::Str DlgMain::GetDefaultSetupName() { return FRFDoc::GetToolName(); }

bool DlgMain::ToolOnInitDialog()
{
    // The base class initializes first. Its result is returned unchanged after the caption and
    // status text are set.
    const bool result = ToolDialogMain::ToolOnInitDialog();
    SetWindowText(Text(IDS_APP_NAME));
    SetDlgItemText(k_nStatusControlId, Text(IDS_MAIN_STATUS));
    return result;
}

void DlgMain::OnSkey(KeyID key)
{
    switch (key) {
    case eHelp:
        ShowHelpId(IDS_MAIN_HELP_TOPIC);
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
    // The last two rows get their own key states. For example, with count 5: row 3 hides Start but
    // keeps Set up, row 4 hides both, and rows 0 to 2 show both. A selection of -1 only logs and
    // leaves the keys as they were.
    if (selected == count - 2) {
        ChangeKeyInfoMap(eStart, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_KEY_START_SELECTED);
        ChangeKeyInfoMap(eSetUp, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_MENU_SET_UP);
    } else if (selected == count - 1) {
        ChangeKeyInfoMap(eStart, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_KEY_START_SELECTED);
        ChangeKeyInfoMap(eSetUp, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_MENU_SET_UP);
    } else if (selected >= 0 && selected < count - 2) {
        ChangeKeyInfoMap(eStart, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_START_SELECTED);
        ChangeKeyInfoMap(eSetUp, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_MENU_SET_UP);
    } else {
        QXLOG(0, "DlgMain::UpdateSoftKeys -- Nothing to do as of now");
    }
}

void DlgMain::DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText)
{
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    // If the load fails, the menu stays and no page is created.
    if (!doc->LoadDataFile(setupPath)) {
        QXLOG(2, L"Unable to load Setup file %ls", static_cast<const wchar_t*>(setupPath));
        return;
    }
    ToolDialog* page = FRFPages::CreateSetupPage(GetParent(), itemText);
    if (!page) {
        QXLOG(0, "FRF::Setup window is not valid");
        return;
    }
    HandOverPage(this, page, "FRF::ChangePage is not done");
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
    // Units are translated first, so this snapshot already includes them. Both checks below run
    // even when the space check fails, so either one may change params before the restore.
    const FRFParams before(params);
    const bool space = QXFileMgr::CheckDiskSpaceOnMemory(params.GetSaveStorage(), QXFileMgr::eAskToGoOn, 0);
    const bool checked = params.CheckAutoSettings();
    if (!space || !checked) {
        params = before; // what the check took over stays only for a start that goes ahead
        return;
    }
    // The setup is saved to the last-measurement path only once the display page exists, and only
    // then is the page handed over.
    ToolDialog* page = FRFPages::CreateDisplayPage(GetParent(), IDS_MEASUREMENT_TITLE);
    if (!page) {
        QXLOG(2, "FRF::Display window is not valid");
        return;
    }
    doc->SaveSetupFile(FRFDoc::GetLastMeasPath());
    HandOverPage(this, page, "FRF::ChangePage is not done");
}

void DlgMain::OnReview()
{
    // The data folder must be set before the browser is created.
    ToolView::GetDoc<FRFDoc>()->GetDataFolder().Set(QXFileMgr::GetPath(QXFileMgr::eFileData));
    ToolDialog* page = FRFPages::CreateMeasurementBrowser(GetParent());
    if (!page) {
        QXLOG(0, "FRF::FileManager window is not valid");
        return;
    }
    HandOverPage(this, page, "FRF::FileManager ChangePage is not done");
}

namespace FRFPages {

ToolDialog* CreateMainMenu(CWnd* parent) { return new DlgMain(parent); }

} // namespace FRFPages

} // namespace FRFTool
