// KlvJobStart: a job started on a setup file, from the setup chooser or a resumed result.

#include "KlvJobStart.h"

#include "AutoPatienceDlg.h"
#include "CtlMeasResults.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvLoadFailure.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// Passed to AutoPatienceDlg as its delay, in milliseconds.
constexpr DWORD k_nBusyDelayMs = 1000;

} // namespace

namespace KlvJobStart {

bool OpenSetup(ToolDialog* page, const QXLib::Str& path)
{
    QXLOG_BLOCK("DlgSetups::OpenSetup");
    // Only a mode other than automatic asks the question. Any answer but Yes returns false before
    // anything is loaded.
    if (QXCommonSetup::Instance()->GetIcpMode() != QXCommonSetup::eIcpAutomatic &&
        QueryDlg::MsgBoxId(IDS_ICP_NOT_AUTOMATIC, MB_YESNO) != IDYES)
        return false;
    QXKlv::Results* results = GetKlvResults();
    if (results == nullptr) {
        QXLOG(2, "No results object to operate on!");
        return false;
    }
    {
        AutoPatienceDlg busy(page, IDS_LOADING, k_nBusyDelayMs);
        CtlMeasResults::ResetTextSwitch();
        QXKlv::Setup setup;
        const int loaded = setup.LoadFromFile(path);
        if (loaded != 0) {
            QXLOG(2, "Setup %s not loaded: %d", path.ToLPCSTR(), loaded);
            busy.StopAndRestoreFocus();
            KlvLoadFailure::Show(loaded, path);
            return false;
        }
        results->SetSetup(setup);
        // The estimate is taken after SetSetup, so the disk check measures the results for the
        // setup just loaded.
        const int bytes = results->EstimateSizeOnDisk();
        busy.StopAndRestoreFocus();
        if (!QXFileMgr::CheckDataDiskSpace(QXFileMgr::eReportAndStop, bytes))
            return false;
    }
    ToolView* view = ToolView::GetToolView();
    // With no live view window, the setup has already been taken over; the start still counts as
    // done, though no page follows.
    if (!::IsWindow(view->GetSafeHwnd()))
        return true;
    // Old temporary results files are removed only once the checks above have passed and a view
    // exists.
    QXKlv::Results::DeleteTempFiles(QXKlv::Results::GetActiveResultsFolder());
    ToolDialog* next = nullptr;
    if (results->IsOperatorIdAsked())
        next = KlvPages::CreateOperatorID(view);
    else
        next = KlvPages::CreateResults(view);
    HandOverPage(page, next);
    return true;
}

} // namespace KlvJobStart

} // namespace Kalvenor
