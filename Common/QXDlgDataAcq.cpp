#include "QXDlgDataAcq.h"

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

// Runs its action when the scope ends, however it ends.
template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

} // namespace

QXDlgDataAcq::QXDlgDataAcq(UINT templateId, int extra, CWnd* parent, DLG_MODE mode)
    : ToolDialog(templateId, parent, mode), m_nExtra(extra),
      m_nHeadphoneDisplayMode(QXCommonSetup::Instance()->GetHeadphoneDisplayMode())
{
    const int channels = Daq() ? Daq()->GetNumChannels() : DataAcquisition::k_nNumInputs;
    m_arrInputRanges.SetNumElements(channels);
    for (int i = 0; i < channels; ++i)
        m_arrInputRanges[i] = k_nDefaultInputRange;
    m_pAudioOut = std::make_unique<AudioOutManager>(channels);
}

QXDlgDataAcq::~QXDlgDataAcq()
{
    StopAcquisition();
    m_pAudioOut.reset(); // saves the headphone settings
}

// --- start and stop ---

bool QXDlgDataAcq::StartAcquisition(int rangeMode, int channels, QXLib::Array<int>& ranges)
{
    // The running worker reads these: they change only between runs.
    if (IsAcquiring())
        return true;
    m_nRangeMode = rangeMode;
    m_nChannels = channels;
    m_arrInputRanges = ranges;
    return StartAcquisition();
}

bool QXDlgDataAcq::StartAcquisition()
{
    if (!m_evtHandshake.IsValid())
        return false;
    if (IsAcquiring())
        return true;
    if (m_nWorkersAlive.load() != 0) {
        QXLOG(2, "An earlier acquisition worker has not ended; not starting another");
        return false;
    }
    ++m_nGeneration;
    m_nRunning.exchange(1);
    m_evtHandshake.Reset();
    m_pWorker = QXThreadMgr::Instance()->NewThread(L"QXDlgDataAcq::StartAcquisition", &QXDlgDataAcq::ThreadEntry, this,
                                                   3, false);
    if (!m_pWorker) {
        m_nRunning.exchange(0);
        return false;
    }
    return true;
}

void QXDlgDataAcq::StopAcquisition()
{
    m_nRunning.exchange(0);
    m_evtHandshake.Set();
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

unsigned QXDlgDataAcq::ThreadEntry(void* param)
{
    static_cast<QXDlgDataAcq*>(param)->DoThreadFnc();
    return 0;
}

bool QXDlgDataAcq::ClearRunning(std::uint32_t generation)
{
    if (m_nGeneration.load() != generation)
        return false;
    return m_nRunning.exchange(0) != 0;
}

// --- the worker ---

void QXDlgDataAcq::DoThreadFnc()
{
    ++m_nWorkersAlive;
    const ScopeExit alive([this] { --m_nWorkersAlive; });
    const std::uint32_t generation = m_nGeneration.load();
    QXLOG(0, "QXDlgDataAcq::DoThreadFnc - eDAQ_MSG_START");
    if (!SendMsgToDialog(eDAQ_MSG_START, generation)) {
        ClearRunning(generation);
        QXLOG(0, "QXDlgDataAcq::DoThreadFnc - Exit");
        return;
    }
    m_leds.SetState(1, 0);
    m_leds.SetState(2, 1);
    m_leds.SetState(3, 0);
    QXDialogScrollStrategy::PauseAllScrolling(true);

    bool engineStarted = false;
    bool ok = false;
    try {
        ok = RunAcquisition(generation, engineStarted);
    } catch (...) {
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
    }
    // A run that ended without being stopped failed: the page hears of it while it still
    // counts as acquiring, so that it handles the message.
    if (!ok && IsAcquiring())
        SendMsgToDialog(eDAQ_MSG_DSP_ERROR, generation);
    ClearRunning(generation);
    if (engineStarted && Daq()) {
        QXLOG(0, "Stopping DAQ");
        Daq()->Stop();
    }
    QXDialogScrollStrategy::PauseAllScrolling(false);
    m_leds.SetState(1, 0);
    m_leds.SetState(2, 0);
    m_leds.SetState(3, 0);
    QXLOG(0, "QXDlgDataAcq::DoThreadFnc - Exit");
}

// True when the run ended because the page stopped it; false when it failed.
bool QXDlgDataAcq::RunAcquisition(std::uint32_t generation, bool& engineStarted)
{
    DataAcquisition* daq = Daq();
    if (!daq)
        return false;
    QXLOG(0, "Starting one-shot auto-range");
    if (!ApplyInputRanges(true, generation))
        return !IsAcquiring();
    QXLOG(0, "Starting DAQ");
    if (!IsAcquiring())
        return true;
    if (!SendMsgToDialog(eDAQ_MSG_START_DAQ, generation))
        return false;
    if (!IsAcquiring())
        return true;
    if (!daq->Start())
        return false;
    engineStarted = true;
    QXLOG(0, "DAQ started");

    while (IsAcquiring()) {
        DAQ_MSG message = eDAQ_MSG_ACQUIRING;
        if (!daq->IsDataReady()) {
            QXLOG(0, "Acquiring...");
        } else if (m_nRangeMode == eRangeContinuous && daq->IsAutoRanging()) {
            QXLOG(0, "Busy auto-ranging (continuous)");
            message = eDAQ_MSG_AUTORANGING;
            m_leds.SetState(2, 1);
        } else {
            if (m_nRangeMode != eRangeContinuous)
                QXLOG(0, "Data ready (non auto-range)");
            message = eDAQ_MSG_DATA_READY;
            m_leds.SetState(2, 0);
            m_leds.SetState(3, 1);
        }
        CheckAcqState(message);
        if (!IsAcquiring())
            break;
        if (!SendMsgToDialog(message, generation))
            return false;
        if (IsAcquiring() && m_nRangeMode == eRangeOneShot && message == eDAQ_MSG_CLIPPING) {
            daq->Stop();
            for (int ch = 0; ch < m_nChannels; ++ch)
                daq->SetInputRange(ch, 2 * daq->GetInputRange(ch));
            if (!daq->Start()) {
                engineStarted = false;
                return false;
            }
        }
    }
    return true;
}

bool QXDlgDataAcq::ApplyInputRanges(bool reset, std::uint32_t generation)
{
    DataAcquisition* daq = Daq();
    bool ok = daq != nullptr;
    if (ok && reset && m_nRangeMode != eRangeFixed) {
        for (int ch = 0; ch < m_nChannels; ++ch) {
            daq->ResetChannel(ch);
            daq->SetInputRange(ch, k_nDefaultInputRange);
        }
    }
    if (ok) {
        switch (m_nRangeMode) {
        case eRangeContinuous:
            daq->SetContinuousAutoRange();
            break;
        case eRangeOneShot:
            for (int ch = 0; ch < m_nChannels; ++ch)
                daq->ResetChannel(ch);
            ok = IsAcquiring() && SendMsgToDialog(eDAQ_MSG_AUTORANGING, generation);
            if (!ok)
                break;
            daq->StartOneShotAutoRange();
            while (!daq->IsOneShotAutoRangeDone()) {
                if (!IsAcquiring() || !SendMsgToDialog(eDAQ_MSG_AUTORANGING, generation))
                    break;
            }
            ok = IsAcquiring();
            if (!ok)
                daq->AbortOneShotAutoRange();
            break;
        case eRangeFixed:
            for (int ch = 0; ch < m_nChannels && ch < m_arrInputRanges.GetNumElements(); ++ch) {
                if (m_arrInputRanges[ch] <= 0)
                    m_arrInputRanges[ch] = k_nDefaultInputRange;
                daq->SetInputRange(ch, m_arrInputRanges[ch]);
            }
            break;
        default:
            QXLOG(2, "Unknown input range mode %d", m_nRangeMode);
            ok = false;
            break;
        }
    }
    // The worker clears the running flag after a failure, once the page has heard of it.
    return ok;
}

void QXDlgDataAcq::CheckAcqState(DAQ_MSG& message)
{
    DataAcquisition* daq = Daq();
    if (!daq)
        return;
    if (daq->IsICPErrorDetected())
        QXLOG(0, "IsICPErrorDetected() reports ICP error");
    bool fault = true;
    if (const std::uint32_t bits = daq->GetIcpErrorChanBits()) {
        QXLOG(0, "GetIcpErrorChanBits() reported ICP Error %#x", bits);
        message = eDAQ_MSG_ICP_ERROR;
    } else if (const int state = daq->GetDataAcqState(); state == 16 || state == 17 || state == 18 || state == 20) {
        QXLOG(0, "m_pDataAcq->GetDataAcqState() = %d", state);
        message = eDAQ_MSG_DSP_ERROR;
    } else if (daq->IsClipping()) {
        message = eDAQ_MSG_CLIPPING;
    } else {
        fault = false;
    }
    int newMaxOrder = 0;
    if (CheckOrderFmax(m_nChannels, newMaxOrder)) {
        daq->Stop();
        OnFmaxAdjusted(newMaxOrder);
        daq->Start();
    }
    m_leds.SetState(1, fault ? 1 : 0);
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
    newMaxOrder = static_cast<int>(k_dOrderFmaxTargetTimes60 / rpm + 0.5);
    return newMaxOrder != static_cast<int>(maxOrder);
}

bool QXDlgDataAcq::SendMsgToDialog(DAQ_MSG message, std::uint32_t generation)
{
    try {
        if (!::PostMessage(m_hWnd, WM_DATAACQ_MSG, static_cast<WPARAM>(generation), static_cast<LPARAM>(message))) {
            QXLOG(2, "Error sending message %d to dialog", static_cast<int>(message));
            return false;
        }
        // The page answers, or a stop sets the event.
        m_evtHandshake.Wait(QXLib::k_nInfinite);
        m_evtHandshake.Reset();
        const std::uint32_t sleepMs = m_nSleepTime.load();
        if (sleepMs != 0)
            QXLib::Clock::WaitUntil([this] { return !IsAcquiring(); }, sleepMs);
        return true;
    } catch (...) {
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
        return false;
    }
}

// --- the UI side of the handshake ---

LRESULT QXDlgDataAcq::OnDataAcqMsg(WPARAM wParam, LPARAM lParam)
{
    if (IsAcquiring() && static_cast<std::uint32_t>(wParam) == m_nGeneration.load()) {
        QXLOG(0, "Handling DataAcqMsg(%d)", static_cast<int>(lParam));
        m_nSleepTime = HandleDataAcqMsg(static_cast<DAQ_MSG>(lParam));
    }
    ::PostMessage(m_hWnd, WM_DATAACQ_MSG_DONE, wParam, 0);
    return 0;
}

LRESULT QXDlgDataAcq::OnDataAcqMsgDone(WPARAM wParam, LPARAM)
{
    if (m_evtHandshake.IsValid() && static_cast<std::uint32_t>(wParam) == m_nGeneration.load())
        m_evtHandshake.Set();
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
        StartAcquisition();
    }
}

void QXDlgDataAcq::OnPowerCycled() { LeaveDialog(true); }
