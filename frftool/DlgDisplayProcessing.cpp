// The measurement page's side of the processing: it drives its measurement (channels, runs,
// blocks) and shows what each block did: the status line, the graphs, the question whether to
// keep a hit, and the automatic set-up that the preview hits chose.

#include "DlgDisplay.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "FRFStringIds.h"
#include "FRFText.h"
#include "QXCommonSetup.h"
#include "QXLibFlags.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

// In two-channel mode, input 0 maps to 3 and input 1 to 0; any other input gives -1. With
// independent channel setup in continuous mode, input 3 maps to the force channel. Every other
// case keeps the input unchanged.
int DlgDisplay::GetVirtualChannelIndex(int input) const
{
    const FRFParams& p = GetParams();
    int result = input;
    if (p.m_eInputChannels == FRFParams::eCH2) {
        result = input == 0 ? 3 : (input == 1 ? 0 : -1);
        if (result < 0)
            QXLOG(2, "GetVirtualChannelIndex failed");
    } else if (QXCommonSetup::Instance()->GetChannelSetup() == QXCommonSetup::eIndependent &&
               p.m_eAcqMode == FRFParams::eContinuous && input == 3) {
        result = p.GetForceChannel();
    }
    QXLOG(0, "Ch %d -> virtual ch %d", input, result);
    return result;
}

bool DlgDisplay::SetupChannels()
{
    // With no engine it returns false without a status message.
    switch (m_measurement.SetupChannels()) {
    case FRFMeasurement::eNoEngine:
        return false;
    case FRFMeasurement::eChannelRefused:
        // A channel the engine refused: say so and do not start.
        SetStatus(IDS_INPUT_SETUP_FAILED);
        return false;
    case FRFMeasurement::eChannelsSet:
        break;
    }
    return true;
}

bool DlgDisplay::StartAcquisitionRun()
{
    QXLOG(0, "Start acquisition...\r\n");
    // PrepareRun gives the per-channel ranges for the four channels of the run.
    QXLib::Array<int> ranges = m_measurement.PrepareRun();
    return QXDlgDataAcq::StartAcquisition(GetParams().m_eRangeMode, 4, ranges);
}

FRFBlockOutcome DlgDisplay::ProcessData() { return m_measurement.ProcessBlock(); }

// The first switch finishes the outcomes that need no more than a status or a redraw. The
// remaining kinds go to preview handling, then continuous mode (which reports only an over-range),
// and then the hammer averaging path.
void DlgDisplay::ShowBlockOutcome(const FRFBlockOutcome& outcome)
{
    switch (outcome.kind) {
    case FRFBlockOutcome::eNothing:
        return;
    case FRFBlockOutcome::eContinuousAveraged:
        SetStatus(IDS_CONTINUOUS_AVERAGE);
        CompleteUpdate();
        return;
    case FRFBlockOutcome::eNoHit:
        if (outcome.bRedrawLive) {
            QXLOG(0, "Redraw preview time traces");
            DisplayTraces(0);
        }
        SetStatus(outcome.bPreview ? IDS_PREVIEW_HIT : IDS_AVERAGE_HIT);
        return;
    case FRFBlockOutcome::eCollecting:
        SetStatus(IDS_HIT_FOUND);
        return;
    default:
        break;
    }
    if (outcome.bPreview) {
        ShowPreviewHit(outcome);
        return;
    }
    if (GetParams().m_eAcqMode == FRFParams::eContinuous) {
        if (outcome.kind == FRFBlockOutcome::eOverRange)
            OverRangeStatus(outcome.nInput);
        return;
    }
    bool update = false;
    switch (outcome.kind) {
    case FRFBlockOutcome::eOverRange:
        OverRangeStatus(outcome.nInput);
        break;
    case FRFBlockOutcome::eDoubleHit:
        SetStatus(IDS_DOUBLE_HIT);
        break;
    case FRFBlockOutcome::eHitToAccept:
        // Only here is the user asked; results are refreshed when the kept hit should be shown.
        update = ProcessHit();
        break;
    case FRFBlockOutcome::eHitAveraged:
        // A hit averaged without asking refreshes the results only when the outcome says so.
        update = outcome.bShowResults;
        break;
    default:
        break; // a dropped hit: the averages stay as they were
    }
    SetStatus(IDS_AVERAGE_HIT);
    if (update)
        CompleteUpdate();
}

// An index outside 0..3 is logged and shown as channel 1's over-range text.
void DlgDisplay::OverRangeStatus(int input)
{
    static constexpr int kIds[4] = {IDS_CH1_OVER_RANGE, IDS_CH2_OVER_RANGE, IDS_CH3_OVER_RANGE, IDS_CH4_OVER_RANGE};
    if (input < 0 || input > 3) {
        QXLOG(2, "How can channel index be %d?", input);
        input = 0;
    }
    SetStatus(kIds[input]);
}

// The question runs without the lock. The lock is taken only around AcceptHit, whose result
// decides whether the FRF is shown.
bool DlgDisplay::ProcessHit()
{
    const bool accepted = QueryAcceptHit();
    Invalidate(FALSE);
    if (!accepted)
        return false; // the prepared hit is simply not averaged in
    QXLib::Lock lock(m_mutex);
    return m_measurement.AcceptHit();
}

bool DlgDisplay::QueryAcceptHit()
{
    // The captured hit's traces (view 1) are drawn before the question so the user can judge it.
    // m_bQueryOpen is true only while the dialog is open, and VarSaver restores it on return.
    DisplayTraces(1);
    QXLib::VarSaver<bool> saver(m_bQueryOpen);
    m_bQueryOpen = true;
    QueryDlg query(this);
    const int answer = query.DoCustomQuery(this, IDS_QUERY_TITLE, IDS_ACCEPT_HIT_QUESTION, QXDialog::k_nEmptyKeyText,
                                           IDS_KEY_ACCEPT, IDS_KEY_REJECT, QXDialog::k_nEmptyKeyText, 2);
    SetFocus();
    // Only an answer of 2 keeps the hit.
    return answer == 2;
}

// Each response's good-coherence array is sized from its stored magnitude. AddMagTraces overlays
// it only when that length matches the document's magnitude.
void DlgDisplay::StoreResults()
{
    m_measurement.StoreResults();
    const FRFHitChain& chain = m_measurement.GetResultChain();
    for (int r = 0; r < m_measurement.GetNumResponses(); ++r) {
        const FRFHitChain::Result& res = chain.GetResult(r);
        const int n = static_cast<int>(res.storedMagnitude.size());
        m_aanGoodCoherence[r].SetNumElements(n);
        for (int i = 0; i < n; ++i)
            m_aanGoodCoherence[r][i] = res.goodCoherenceMagnitude[i];
    }
}

// Once the averages done reach the configured count, acquisition stops, the page is marked
// complete and Save is offered. Results are drawn and Restart is offered on every call.
void DlgDisplay::CompleteUpdate()
{
    FRFParams& p = GetParams();
    StoreResults();
    if (GetAveragesDone() >= p.m_nNumAverages) {
        QXLOG(0, "Collected %d averages, stop", GetAveragesDone());
        StopAcquisition();
        m_bMeasurementComplete = true;
        SetStatus(p.m_eAcqMode == FRFParams::eContinuous ? IDS_CONTINUOUS_DONE : IDS_AVERAGES_DONE);
        ChangeKeyInfoMap(eSave, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_SAVE);
    }
    DisplayTraces(2);
    ChangeKeyInfoMap(eRestart, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_RESTART);
}

// Only ePreviewComplete goes past the switch. It then applies the chosen set-up, ends the preview
// and restarts acquisition with the new channels. If channel setup fails, no run starts and the
// status shows why.
void DlgDisplay::ShowPreviewHit(const FRFBlockOutcome& outcome)
{
    DisplayTraces(1);
    switch (outcome.kind) {
    case FRFBlockOutcome::eOverRange:
        OverRangeStatus(outcome.nInput);
        return;
    case FRFBlockOutcome::ePreviewHit:
        SetStatus(IDS_PREVIEW_HIT);
        return;
    case FRFBlockOutcome::ePreviewComplete:
        break;
    default:
        return; // a preview hit that does not count
    }
    ApplyAutoSetup();
    m_measurement.EndPreview();
    StopAcquisition();
    if (SetupChannels())
        StartAcquisitionRun();
}

// The set-up message is shown in a modal OK box with m_bQueryOpen set. The graphs are refilled
// afterwards for the new settings.
void DlgDisplay::ApplyAutoSetup()
{
    const QXLib::Str message = m_measurement.ApplyAutoSetup();
    {
        QXLib::VarSaver<bool> saver(m_bQueryOpen);
        m_bQueryOpen = true;
        QueryDlg query;
        query.DoModal(this, FRFText::Load(IDS_AUTO_SETUP_TITLE), message, QueryDlg::eQueryOk, QueryDlg::eKeyOk);
    }
    RefreshDisplay(0, 0);
}

} // namespace FRFTool
