/*
 * Runs the measurement page for one location. The constructor has the measurement plan the
 * location's acquisitions, ToolOnInitDialog starts the engine and a display timer, and each timer
 * tick polls the measurement. The measurement calls back through its listener: stage changes
 * become progress text followed by a rotating activity mark, and completion evaluates the blocks,
 * dispatches key 0 and kills the timer. Key 0 and a power cycle lead to DoReturn, which stops the
 * timer and the measurement and hands the view to a new results page. m_nTimerID is non-zero only
 * while the timer runs, and OnTimer and IsMeasuring depend on that.
 */
#include "DlgDataAcq.h"

#include <algorithm>
#include <iterator>

#include "CeDataExchange.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvPages.h"
#include "KlvSpectrumCsv.h"
#include "PageHandOver.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// Both layouts map one key to command 0 with the cancel label, at 5 in the six-key map and at 3 in
// the four-key map, so either layout reaches DoReturn through OnSkey.
const QXDialog::KeyInfo kKeys[] = {
    {5, 0, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_CANCEL},
    {3, 0, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_CANCEL},
};

// Registered once at program start; the display timer's id is based on it.
const UINT g_nDisplayUpdateMsg = ::RegisterWindowMessage(L"DLG_DISPLAY_UPDATE_TIMER");
// Shared by every instance of the page; it steps 0, 10, 20, 30 and back to 0, choosing the mark
// that SetProgressText appends, so the mark turns one step per progress update.
int g_nActivityPhase = 0;

// Loads a string resource into a new string; every caption and progress text of the page comes
// through here.
QXLib::Str Text(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// Falls back to one function-local results object on the internal results folder when the
// application has none, so the measurement always has a reference to bind to; the fallback is
// built on first use and shared by later calls.
QXKlv::Results& CurrentResults()
{
    if (QXKlv::Results* results = GetKlvResults())
        return *results;
    static QXKlv::Results empty(KlvApp::k_szInternalResultsFolder);
    return empty;
}

} // namespace

// m_tachoTrigger is declared before m_measurement, so it is constructed before its address is
// handed to the measurement.
DlgDataAcq::DlgDataAcq(int nMeasIdx, int nReturnID, CWnd* pParent)
    : ToolDialog(IDD_DATA_ACQ, pParent, DLG_PAGE), m_pParent(pParent), m_measurement(CurrentResults(), &m_tachoTrigger),
      m_nReturnID(nReturnID)
{
    // Routes the measurement's stage and completion callbacks to OnMeasurementStage and
    // OnMeasurementDone.
    m_measurement.SetListener(this);
    // A failed plan only logs here; ToolOnInitDialog finds the empty plan through
    // GetNumAcquisitions and leaves with a message.
    if (!CreateAcqParams(nMeasIdx))
        QXLOG_VERIFY();
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgDataAcq::~DlgDataAcq() = default;

void DlgDataAcq::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ACQ_TITLE, m_stcTitle);
    DDX_Control(dx, IDC_ACQ_SUBTITLE, m_stcSubtitle);
    DDX_Control(dx, IDC_ACQ_PROGRESS, m_stcProgress);
}

// Only command 0 ends the page; every other command is ignored.
void DlgDataAcq::OnSkey(KeyID command)
{
    if (command == 0)
        DoReturn();
}

// A power cycle ends the page as command 0 would, stopping the timer and the measurement.
void DlgDataAcq::OnPowerCycled() { OnSkey(0); }

// Returns TRUE for the progress line so the base class does not stretch it, because LayoutControls
// places it; other children, and a null child, go to the base class.
BOOL DlgDataAcq::StretchChildControls(CWnd* pChild, int flags)
{
    if (pChild && pChild->GetDlgCtrlID() == IDC_ACQ_PROGRESS)
        return TRUE;
    return ToolDialog::StretchChildControls(pChild, flags);
}

void DlgDataAcq::LayoutControls()
{
    // The progress line sits just above the soft keys, the subtitle above it and the title
    // takes the rest.
    RECT page{}, progress{}, subtitle{}, title{};
    GetClientRect(&page);
    const int keysTop = page.bottom - GetSoftKeyBarHeight();
    m_stcProgress.GetWindowRect(&progress);
    ScreenToClient(&progress);
    m_stcSubtitle.GetWindowRect(&subtitle);
    ScreenToClient(&subtitle);
    m_stcTitle.GetWindowRect(&title);
    ScreenToClient(&title);
    // The progress line keeps its height: 20 pixels high with the soft keys at 460 gives bottom
    // 450 and top 430.
    const int height = progress.bottom - progress.top;
    progress.bottom = keysTop - 10;
    progress.top = progress.bottom - height;
    // Only the subtitle's bottom moves, to 10 pixels above the progress top (420 in the example);
    // the title's bottom meets the subtitle's unchanged top.
    subtitle.bottom = progress.top - 10;
    title.bottom = subtitle.top;
    m_stcProgress.MoveWindow(&progress, TRUE);
    m_stcSubtitle.MoveWindow(&subtitle, TRUE);
    m_stcTitle.MoveWindow(&title, TRUE);
}

bool DlgDataAcq::ToolOnInitDialog()
{
    SetWindowText(Text(IDS_APP_NAME));
    m_stcTitle.SetWindowText(Text(IDS_ACQ_TITLE));
    m_stcSubtitle.SetWindowText(Text(IDS_ACQ_SUBTITLE));
    m_stcProgress.SetWindowText(L"");
    CreateDataCollFont(m_fntTitle, 36, 1, 0, 0);
    CreateDataCollFont(m_fntSubtitle, 24, 1, 0, 0);
    CreateDataCollFont(m_fntProgress, 16, 0, 0, 0);
    m_stcTitle.SetFont(&m_fntTitle);
    m_stcSubtitle.SetFont(&m_fntSubtitle);
    // In screen mode 2 the progress line takes the dialog's font and a 30-pixel-high rectangle;
    // LayoutControls then moves it again, keeping that height, above the soft keys.
    if (GetScreenMode() == 2) {
        m_stcProgress.SetFont(GetFont());
        m_stcProgress.MoveWindow(5, 400, 620, 30, TRUE);
    } else {
        m_stcProgress.SetFont(&m_fntProgress);
    }
    LayoutControls();
    // -1 means no acquisition in progress until SetProgressText sees the acquiring stage.
    m_nCurrentAcqChn = -1;

    // With no planned acquisitions the engine is not started; Leave shows the message and
    // dispatches key 0.
    if (m_measurement.GetNumAcquisitions() == 0) {
        QXLOG(2, "Error creating acq parameters");
        Leave(IDS_NO_ACQ_PARAMS);
    } else if (!StartEngine()) {
        Leave(IDS_ACQ_FAILED);
    }
    // Runs even after Leave, so the starting text is set whether or not the engine started.
    SetProgressText(IDS_STARTING);
    return false;
}

bool DlgDataAcq::StartEngine()
{
    if (!m_measurement.Start())
        return false;
    // The timer id is the window handle plus the registered message number, so it is particular to
    // this window. The timer starts only after the measurement has started, so IsMeasuring stays
    // false after a failed start.
    m_nTimerID = SetTimer(reinterpret_cast<UINT_PTR>(m_hWnd) + g_nDisplayUpdateMsg, k_nTimerPeriodMs);
    return true;
}

// Blocks on a message box, then dispatches key 0 as though cancel had been pressed.
void DlgDataAcq::Leave(UINT nMessageId)
{
    QueryDlg::MsgBoxId(nMessageId, MB_OK);
    DispatchFunctionKey(0);
}

void DlgDataAcq::OnTimer(UINT_PTR nID)
{
    // Only ticks of this page's running timer poll the measurement, which is where its callbacks
    // come from; other ids, and any tick after m_nTimerID was cleared, go to the base class.
    if (nID != m_nTimerID || m_nTimerID == 0) {
        ToolDialog::OnTimer(nID);
        return;
    }
    m_measurement.Poll();
}

// Shows the measurement's current stage as if the listener had reported it.
void DlgDataAcq::UpdateAcqState() { OnMeasurementStage(m_measurement.GetStage()); }

void DlgDataAcq::OnMeasurementStage(KlvLocationMeasurement::Stage stage)
{
    switch (stage) {
    case KlvLocationMeasurement::eStageIdle:
        SetProgressText(IDS_ACQ_NOT_RUNNING);
        break;
    case KlvLocationMeasurement::eStageSettling:
        SetProgressText(IDS_SETTLING);
        break;
    case KlvLocationMeasurement::eStageStarting:
        SetProgressText(IDS_STARTING);
        break;
    case KlvLocationMeasurement::eStageAcquiring:
        SetProgressText(IDS_ACQUIRING);
        break;
    case KlvLocationMeasurement::eStageSensorFault:
        SetProgressText(IDS_SENSOR_FAULT);
        break;
    // An unknown stage keeps the previous text; passing 0 skips loading, so only the activity mark
    // advances.
    case KlvLocationMeasurement::eStageUnknown:
        SetProgressText(0);
        break;
    // Processing and other faults change neither the text nor the mark.
    case KlvLocationMeasurement::eStageProcessing:
    case KlvLocationMeasurement::eStageOtherFault:
        break;
    }
}

void DlgDataAcq::OnMeasurementDone()
{
    // Evaluates first so the progress line reads evaluating during the work, then dispatches key
    // 0; the timer is killed only if its id is still set, in case the dispatch has already cleared
    // it.
    UpdateResults();
    DispatchFunctionKey(0);
    if (m_nTimerID) {
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
}

const wchar_t* DlgDataAcq::CurrentAxisLetter()
{
    // The direction of the acquisition in progress within its triaxial group, not a block
    // count.
    static const wchar_t* const letters[] = {L"X", L"Y", L"Z"};
    // A negative direction is logged and shown as X.
    const int axis = m_measurement.GetDirectionOfAcquisition(m_nCurrentAcqChn);
    if (axis < 0) {
        QXLOG(2, "Invalid m_nCurrentAcqChn = %d", m_nCurrentAcqChn);
        return letters[0];
    }
    return letters[axis];
}

void DlgDataAcq::SetProgressText(UINT nStringID)
{
    // A non-zero id replaces the stored text and zero keeps it; in both cases the mark advances
    // and the text with the mark is written.
    if (nStringID != 0) {
        m_strProgress = Text(nStringID);
        if (nStringID == IDS_ACQUIRING && m_measurement.HasStreamer()) {
            const int received = m_measurement.GetNumBlocksReceived();
            const int planned = m_measurement.GetNumAcquisitions();
            QXLib::Str count;
            // Shows the block in progress as received + 1, capped at planned: with 2 of 3 blocks
            // received it reads " 3/3", and it still reads " 3/3" once all 3 are in. The received
            // count becomes the channel that the sensor fault text names.
            count.Format(L" %d/%d", std::min(received + 1, planned), planned);
            m_strProgress += count;
            m_nCurrentAcqChn = received;
        } else if (nStringID == IDS_SENSOR_FAULT) {
            QXLib::Str formatted;
            // The sensor fault resource is used as a format string with one wide string argument,
            // the axis letter of the acquisition last seen acquiring.
            formatted.Format(static_cast<const wchar_t*>(m_strProgress), CurrentAxisLetter());
            m_strProgress = formatted;
        }
    }
    // Phase 0 gives " -", 10 gives " \", 20 gives " |" and 30 gives " /"; adding 10 modulo 40
    // cycles through them on successive calls.
    const wchar_t* mark = g_nActivityPhase < 10 ? L" -" : g_nActivityPhase < 20 ? L" \\" : g_nActivityPhase < 30 ? L" |" : L" /";
    g_nActivityPhase = (g_nActivityPhase + 10) % 40;
    // Before the control exists nothing is written, but the stored text and the phase are still
    // updated.
    if (m_stcProgress.m_hWnd)
        m_stcProgress.SetWindowText(m_strProgress + mark);
}

void DlgDataAcq::UpdateResults()
{
    QXLib::LogBlock block("DlgDataAcq::UpdateResults");
    // A failed evaluation shows a message box; the caller still goes on to leave the page.
    SetProgressText(IDS_EVALUATING);
    if (!m_measurement.Evaluate())
        QueryDlg::MsgBoxId(IDS_ACQ_FAILED, MB_OK);
}

void DlgDataAcq::ExportSpectrumCsv(KlvAcqParams& params, int nChan, const wchar_t* pszFile,
                                   const QXLib::Array<double>& arrSpectrum, double fOverall)
{
    // Forwards to KlvSpectrumCsv, as the two trace helpers below also do.
    KlvSpectrumCsv::Write(params, nChan, pszFile, arrSpectrum, fOverall);
}

bool DlgDataAcq::AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax)
{
    return KlvSpectrumCsv::AddXAxisTrace(csv, n, fMin, fMax);
}

bool DlgDataAcq::AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum)
{
    return KlvSpectrumCsv::AddYAxisTrace(csv, fOverall, arrSpectrum);
}

// Forwards to the plan's static mapping of triaxial positions to stored indexes.
int DlgDataAcq::GetTriaxMeasIndex(int nIdx, int nSequence) { return KlvAcqPlan::GetTriaxMeasIndex(nIdx, nSequence); }

bool DlgDataAcq::SetupAcqParams(int nMeasIdx, ParamsArray& arrParams)
{
    // Appends the acquisitions for one direction to arrParams through the measurement's plan.
    return m_measurement.GetPlan().SetupDirection(nMeasIdx, arrParams);
}

// Plans the location holding nMeasIdx; ToolOnInitDialog later reads the outcome through
// GetNumAcquisitions.
bool DlgDataAcq::CreateAcqParams(int nMeasIdx) { return m_measurement.Plan(nMeasIdx); }

void DlgDataAcq::DoReturn()
{
    // The timer stops before the measurement, so no tick polls a stopped measurement.
    if (m_nTimerID) {
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    m_measurement.Stop();

    ToolView* view = ToolView::GetToolView();
    // Without a live view, or with a return id other than k_nReturnToResults, the page stays after
    // logging; otherwise a new results page takes over.
    if (!view->GetSafeHwnd())
        return;
    if (m_nReturnID != k_nReturnToResults) {
        QXLOG(2, "Invalid m_nReturnID: %d", m_nReturnID);
        return;
    }
    HandOverPage(this, KlvPages::CreateResults(view));
}

namespace KlvPages {

// Plans in the constructor but does not start acquiring; that waits for ToolOnInitDialog.
ToolDialog* CreateMeasurement(CWnd* parent, int measIdx, int returnId) { return new DlgDataAcq(measIdx, returnId, parent); }

} // namespace KlvPages

} // namespace Kalvenor
