/*
 * Implements the page side of an acquisition run: starting and stopping the worker thread, and the
 * two-message handshake through which the worker hands each event to the page. A start copies the
 * range mode, channel count and input ranges into the shared run object, bumps its generation and
 * raises its running flag before the worker starts. A stop lowers the flag, releases every wait of
 * the worker and waits a bounded time for it to end.
 */
#include "QXDlgDataAcq.h"
#include "QXDlgDataAcqRun.h"

#include "CeWinApi.h"
#include "DataAcquisition.h"
#include "QXCommonSetup.h"
#include "QXDialogScrollStrategy.h"
#include "QXLibClock.h"
#include "QXLibException.h"
#include "QXLibLog.h"
#include "QXThreadMgr.h"

namespace {

constexpr double k_dOrderFmaxLimitHz = 20000.0;
constexpr double k_dOrderFmaxTargetTimes60 = 1140000.0; // 19000 Hz x 60

DataAcquisition* Daq() { return DataAcquisitionIfc::Instance(); }

} // namespace

QXDlgDataAcq::QXDlgDataAcq(UINT templateId, int extra, CWnd* parent, DLG_MODE mode)
    : ToolDialog(templateId, parent, mode), m_pRun(std::make_shared<QXDlgDataAcqRun>(this)), m_nExtra(extra),
      m_nHeadphoneDisplayMode(QXCommonSetup::Instance()->GetHeadphoneDisplayMode())
{
    // Without an engine, the range array is sized for the default input count, with each range at
    // 2000.
    const int channels = Daq() ? Daq()->GetNumChannels() : DataAcquisition::k_nNumInputs;
    m_arrInputRanges.SetNumElements(channels);
    for (int i = 0; i < channels; ++i)
        m_arrInputRanges[i] = k_nDefaultInputRange;
    m_pAudioOut = std::make_unique<AudioOutManager>(channels);
}

QXDlgDataAcq::~QXDlgDataAcq()
{
    // Stop first so no worker waits on this page, then detach the page so a retired worker that
    // still runs no longer calls into it.
    StopAcquisition();
    m_pRun->DetachPage();
    m_pAudioOut.reset(); // saves the headphone settings
}

// --- start and stop ---

bool QXDlgDataAcq::StartAcquisition(int rangeMode, int channels, QXLib::Array<int>& ranges)
{
    // The running worker reads its own copy: these change only between runs.
    if (IsAcquiring())
        return true;
    m_nRangeMode = rangeMode;
    m_nChannels = channels;
    m_arrInputRanges = ranges;
    // Example: fixed ranges {0, 500} become {2000, 500}.
    if (rangeMode == eRangeFixed)
        for (int ch = 0; ch < m_arrInputRanges.GetNumElements(); ++ch)
            if (m_arrInputRanges[ch] <= 0)
                m_arrInputRanges[ch] = k_nDefaultInputRange;
    return StartAcquisition();
}

bool QXDlgDataAcq::StartAcquisition()
{
    QXDlgDataAcqRun& run = *m_pRun;
    if (!run.m_evtHandshake.IsValid())
        return false;
    if (IsAcquiring())
        return true;
    // A retired worker still counts as alive, and a second worker would share the same run object
    // with it.
    if (run.m_nWorkersAlive.load() != 0) {
        QXLOG(2, "An earlier acquisition worker has not ended; not starting another");
        return false;
    }
    run.m_nRangeMode = m_nRangeMode;
    run.m_nChannels = m_nChannels;
    run.m_arrInputRanges = m_arrInputRanges;
    run.SetWindow(m_hWnd);
    // The generation is bumped before the flag is raised, so the worker reads the new run's
    // generation. The handshake is reset so that a Set left by the last stop cannot release the
    // worker's first wait.
    ++run.m_nGeneration;
    run.m_nRunning.exchange(1);
    run.m_evtHandshake.Reset();
    // Heap-held so the thread parameter keeps the run object alive; ThreadEntry takes ownership
    // and frees it when Work returns.
    auto* hold = new std::shared_ptr<QXDlgDataAcqRun>(m_pRun); // the worker's own reference
    m_pWorker = QXThreadMgr::Instance()->NewThread(L"QXDlgDataAcq::StartAcquisition", &QXDlgDataAcq::ThreadEntry, hold,
                                                   3, false);
    if (!m_pWorker) {
        delete hold;
        run.m_nRunning.exchange(0);
        return false;
    }
    return true;
}

void QXDlgDataAcq::StopAcquisition()
{
    m_pRun->m_nRunning.exchange(0);
    // Releases each wait of the worker: the handshake, any Clock pause and the engine's own waits.
    m_pRun->m_evtHandshake.Set();
    QXLib::Clock::Notify();
    if (DataAcquisition* daq = Daq())
        daq->InterruptWaits();
    if (!m_pWorker)
        return;
    if (!m_pWorker->GetDoneEvent().Wait(k_nStopWaitMs))
        QXLOG(2, "Acq Thread had not exited after %dms -- retired", static_cast<int>(k_nStopWaitMs));
    // A worker still running is retired by the manager, never handed out again.
    m_pWorker->Delete();
    m_pWorker = nullptr;
}

bool QXDlgDataAcq::IsAcquiring() const { return m_pRun->IsAcquiring(); }

std::uint32_t QXDlgDataAcq::GetRunGeneration() const { return m_pRun->m_nGeneration.load(); }

unsigned QXDlgDataAcq::ThreadEntry(void* param)
{
    const std::unique_ptr<std::shared_ptr<QXDlgDataAcqRun>> run(static_cast<std::shared_ptr<QXDlgDataAcqRun>*>(param));
    (*run)->Work();
    return 0;
}

bool QXDlgDataAcq::CheckOrderFmax(int, int& newMaxOrder)
{
    DataAcquisition* daq = Daq();
    if (!daq || !daq->IsOrderTracking())
        return false;
    const double rpm = daq->GetRpm();
    const double maxOrder = daq->GetMaxOrder();
    if (maxOrder * rpm / 60.0 < k_dOrderFmaxLimitHz)
        return false;
    QXLOG(0, "Fmax too high, rpm = %g", rpm);
    if (!(rpm > 0.0))
        return false;
    // Example: max order 200 at 6000 rpm gives 200 x 6000 / 60 = 20000 Hz, which reaches the
    // limit. The new order is 1140000 / 6000 + 0.5 = 190.5, truncated to 190, which is 19000 Hz;
    // since 190 differs from 200, the result is true.
    newMaxOrder = static_cast<int>(k_dOrderFmaxTargetTimes60 / rpm + 0.5);
    return newMaxOrder != static_cast<int>(maxOrder);
}

// --- the UI side of the handshake ---

LRESULT QXDlgDataAcq::OnDataAcqMsg(WPARAM wParam, LPARAM lParam)
{
    // A message is handled only while acquiring and only for the current generation, but it is
    // always answered. OnDataAcqMsgDone decides whether that answer releases the worker.
    if (IsAcquiring() && static_cast<std::uint32_t>(wParam) == GetRunGeneration()) {
        QXLOG(0, "Handling DataAcqMsg(%d)", static_cast<int>(lParam));
        m_pRun->m_nSleepTime = HandleDataAcqMsg(static_cast<DAQ_MSG>(lParam));
    }
    ::PostMessage(m_hWnd, WM_DATAACQ_MSG_DONE, wParam, 0);
    return 0;
}

LRESULT QXDlgDataAcq::OnDataAcqMsgDone(WPARAM wParam, LPARAM)
{
    if (m_pRun->m_evtHandshake.IsValid() && static_cast<std::uint32_t>(wParam) == GetRunGeneration())
        m_pRun->m_evtHandshake.Set();
    return 0;
}

LRESULT QXDlgDataAcq::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATAACQ_MSG)
        return OnDataAcqMsg(wParam, lParam);
    if (message == WM_DATAACQ_MSG_DONE)
        return OnDataAcqMsgDone(wParam, lParam);
    return ToolDialog::WindowProc(message, wParam, lParam);
}

// --- page reactions ---

void QXDlgDataAcq::PrintScreen()
{
    const bool acquiring = IsAcquiring();
    if (acquiring) {
        QXLOG(0, "Printing - Stopping DataAcq");
        StopAcquisition();
    }
    ToolDialog::PrintScreen();
    if (acquiring) {
        QXLOG(0, "Printing - Restarting DataAcq");
        // Restarts with the stored range mode, channels and ranges, as a new generation.
        StartAcquisition();
    }
}

void QXDlgDataAcq::OnPowerCycled() { LeaveDialog(true); }
