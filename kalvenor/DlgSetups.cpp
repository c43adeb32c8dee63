// DlgSetups: the setup chooser and the start of a job on the chosen setup.

#include "DlgSetups.h"

#include "AutoPatienceDlg.h"
#include "CtlMeasResults.h"
#include "DlgMeasurementResults.h"
#include "DlgOperatorID.h"
#include "KlvApp.h"
#include "KlvLoadFailure.h"
#include "KlvPageHandOver.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolView.h"

namespace {

// The caption, status and help entries come from the program's resource library; 10247 is also the
// id of the loading text in KlvIds.
constexpr UINT k_nStatusText = 2038;
constexpr UINT k_nHelpTopic = 2053;
constexpr UINT k_nIcpQuestion = 10243;
constexpr UINT k_nLoadingText = 10247;
// The busy window appears only when loading takes longer than this many milliseconds.
constexpr DWORD k_nBusyDelayMs = 1000;

} // namespace

// The page opens files and lists setup files ("*.ccs") of the given group folder. Options 0 means
// it offers no copy or delete, and it starts with no name preselected.
DlgSetups::DlgSetups(CWnd* parent, const QXLib::Str& groupFolder)
    : KlvFileMgr(k_nCaptionId, eModeOpen, 1, L"*.ccs", groupFolder, 0, parent, QXLib::Str())
{
}

DlgSetups::~DlgSetups() = default;

// Uses the folder's "StatusBar.txt" when it has one, else the page's own status string.
QXLib::Str DlgSetups::GetStatusText()
{
    QXLib::Str text;
    if (!ReadFolderStatusText(text))
        text.LoadStringW(k_nStatusText);
    return text;
}

int DlgSetups::RefreshList()
{
    // The list is refreshed first, so the status line is then rewritten for the folder that is now
    // shown.
    const int result = QXFileMgr::RefreshList();
    if (HasStatusControl())
        ::SetDlgItemText(m_hWnd, k_nStatusControlId, GetStatusText());
    return result;
}

void DlgSetups::ShowModeHelp() { ShowHelpId(k_nHelpTopic); }

int DlgSetups::DoFileAction(const QXLib::Str& path) { return OpenSetup(this, path) ? 1 : 0; }

bool DlgSetups::OpenSetup(ToolDialog* page, const QXLib::Str& path)
{
    // Unless the ICP mode is automatic, answering anything but Yes to the question leaves the
    // setup unopened.
    QXLOG_BLOCK("DlgSetups::OpenSetup");
    if (QXCommonSetup::Instance()->GetIcpMode() != QXCommonSetup::eIcpAutomatic &&
        QueryDlg::MsgBoxId(k_nIcpQuestion, MB_YESNO) != IDYES)
        return false;
    QXKlv::Results* results = GetKlvResults();
    if (results == nullptr) {
        QXLOG(2, "No results object to operate on!");
        return false;
    }
    {
        AutoPatienceDlg busy(page, k_nLoadingText, k_nBusyDelayMs);
        CtlMeasResults::ResetTextSwitch();
        QXKlv::Setup setup;
        const int loaded = setup.LoadFromFile(path);
        if (loaded != 0) {
            QXLOG(2, "Setup %s not loaded: %d", path.ToLPCSTR(), loaded);
            // The busy window is stopped before the failure message is shown.
            busy.StopAndRestoreFocus();
            KlvLoadFailure::Show(loaded, path);
            return false;
        }
        // The size estimate is taken after the results carry the new setup. When the disk check
        // fails, the results keep that setup.
        results->SetSetup(setup);
        const int bytes = results->EstimateSizeOnDisk();
        busy.StopAndRestoreFocus();
        if (!QXFileMgr::CheckDataDiskSpace(QXFileMgr::eReportAndStop, bytes))
            return false;
    }
    ToolView* view = ToolView::GetToolView();
    // With no live view there is nowhere to show a next page, yet the setup counts as opened.
    if (!::IsWindow(view->GetSafeHwnd()))
        return true;
    QXKlv::Results::DeleteTempFiles(QXKlv::Results::GetActiveResultsFolder());
    ToolDialog* next = nullptr;
    // When the results ask for an operator ID, that page comes before the results page.
    if (results->IsOperatorIdAsked())
        next = new DlgOperatorID(view);
    else
        next = new DlgMeasurementResults(view);
    KlvHandOver(page, next);
    return true;
}
