/*
 * Runs one acquisition on the worker thread: it tells the page the run starts, sets the input
 * ranges for the range mode, starts the engine, then loops, turning the engine's state into one
 * message per step. Each message is handed to the page through a post followed by a blocking wait.
 * Each step and wait rechecks the running flag, so a stop ends the run at the next check. The
 * generation, read once at the start, tags every message and guards clearing the flag. The page
 * pointer is used only under a lock, and DetachPage clears it.
 */
#include "QXDlgDataAcqRun.h"

#include "CeWinApi.h"
#include "DataAcquisition.h"
#include "QXDialogScrollStrategy.h"
#include "QXLibClock.h"
#include "QXLibException.h"
#include "QXLibLog.h"

namespace {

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

void QXDlgDataAcqRun::DetachPage()
{
    QXLib::Lock lock(m_pageLock);
    m_pPage = nullptr;
}

void QXDlgDataAcqRun::NotifyFmaxAdjusted(int newMaxOrder)
{
    // The lock keeps DetachPage from clearing the page while it is being called.
    QXLib::Lock lock(m_pageLock);
    if (m_pPage)
        m_pPage->OnFmaxAdjusted(newMaxOrder);
}

bool QXDlgDataAcqRun::ClearRunning(std::uint32_t generation)
{
    // A worker of an older run cannot clear a flag that a newer run raised; the result tells
    // whether this call lowered it.
    if (m_nGeneration.load() != generation)
        return false;
    return m_nRunning.exchange(0) != 0;
}

// --- the worker ---

void QXDlgDataAcqRun::Work()
{
    // Counted so that StartAcquisition refuses a new worker while this one lives; the guard lowers
    // the count however Work ends, also on an exception.
    ++m_nWorkersAlive;
    const ScopeExit alive([this] { --m_nWorkersAlive; });
    const std::uint32_t generation = m_nGeneration.load();
    QXLOG(0, "QXDlgDataAcq::DoThreadFnc - QXDlgDataAcq::eDAQ_MSG_START");
    if (!SendMsgToDialog(QXDlgDataAcq::eDAQ_MSG_START, generation)) {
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
        SendMsgToDialog(QXDlgDataAcq::eDAQ_MSG_DSP_ERROR, generation);
    ClearRunning(generation);
    // The engine is stopped only when it was started; a failed restart has already cleared
    // engineStarted.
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
bool QXDlgDataAcqRun::RunAcquisition(std::uint32_t generation, bool& engineStarted)
{
    DataAcquisition* daq = Daq();
    if (!daq)
        return false;
    QXLOG(0, "Starting one-shot auto-range");
    // When ranging fails, a cleared flag means the page stopped the run (true), and a raised flag
    // means a failure.
    if (!ApplyInputRanges(true, generation))
        return !IsAcquiring();
    QXLOG(0, "Starting DAQ");
    // A stop between these steps counts as an ending the page asked for, not as a failure.
    if (!IsAcquiring())
        return true;
    if (!SendMsgToDialog(QXDlgDataAcq::eDAQ_MSG_START_DAQ, generation))
        return false;
    if (!IsAcquiring())
        return true;
    if (!daq->Start())
        return false;
    engineStarted = true;
    QXLOG(0, "DAQ started");

    while (IsAcquiring()) {
        Message message = QXDlgDataAcq::eDAQ_MSG_ACQUIRING;
        if (!daq->IsDataReady()) {
            QXLOG(0, "Acquiring...");
        } else if (m_nRangeMode == QXDlgDataAcq::eRangeContinuous && daq->IsAutoRanging()) {
            QXLOG(0, "Busy auto-ranging (continuous)");
            message = QXDlgDataAcq::eDAQ_MSG_AUTORANGING;
            m_leds.SetState(2, 1);
        } else {
            if (m_nRangeMode != QXDlgDataAcq::eRangeContinuous)
                QXLOG(0, "Data ready (non auto-range)");
            message = QXDlgDataAcq::eDAQ_MSG_DATA_READY;
            m_leds.SetState(2, 0);
            m_leds.SetState(3, 1);
        }
        CheckAcqState(message);
        if (!IsAcquiring())
            break;
        if (!SendMsgToDialog(message, generation))
            return false;
        // One-shot clipping doubles each range and restarts, so 2000 becomes 4000. A failed
        // restart clears engineStarted so Work does not stop the engine again.
        if (IsAcquiring() && m_nRangeMode == QXDlgDataAcq::eRangeOneShot && message == QXDlgDataAcq::eDAQ_MSG_CLIPPING) {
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

bool QXDlgDataAcqRun::ApplyInputRanges(bool reset, std::uint32_t generation)
{
    DataAcquisition* daq = Daq();
    bool ok = daq != nullptr;
    // A reset puts each channel back to 2000 before ranging but leaves the ranges of fixed mode
    // alone.
    if (ok && reset && m_nRangeMode != QXDlgDataAcq::eRangeFixed) {
        for (int ch = 0; ch < m_nChannels; ++ch) {
            daq->ResetChannel(ch);
            daq->SetInputRange(ch, QXDlgDataAcq::k_nDefaultInputRange);
        }
    }
    if (ok) {
        switch (m_nRangeMode) {
        case QXDlgDataAcq::eRangeContinuous:
            daq->SetContinuousAutoRange();
            break;
        case QXDlgDataAcq::eRangeOneShot:
            for (int ch = 0; ch < m_nChannels; ++ch)
                daq->ResetChannel(ch);
            // Each autoranging message gives the page a turn and its pause, which also paces the
            // polling of the engine below.
            ok = IsAcquiring() && SendMsgToDialog(QXDlgDataAcq::eDAQ_MSG_AUTORANGING, generation);
            if (!ok)
                break;
            daq->StartOneShotAutoRange();
            while (!daq->IsOneShotAutoRangeDone()) {
                if (!IsAcquiring() || !SendMsgToDialog(QXDlgDataAcq::eDAQ_MSG_AUTORANGING, generation))
                    break;
            }
            ok = IsAcquiring();
            // A stop during ranging aborts the engine's one-shot ranging before returning.
            if (!ok)
                daq->AbortOneShotAutoRange();
            break;
        case QXDlgDataAcq::eRangeFixed:
            // Bounded by both the channel count and the range array, so a short array leaves the
            // remaining channels as they are.
            for (int ch = 0; ch < m_nChannels && ch < m_arrInputRanges.GetNumElements(); ++ch)
                daq->SetInputRange(ch, m_arrInputRanges[ch]);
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

void QXDlgDataAcqRun::CheckAcqState(Message& message)
{
    DataAcquisition* daq = Daq();
    if (!daq)
        return;
    if (daq->IsICPErrorDetected())
        QXLOG(0, "IsICPErrorDetected() reports ICP error");
    // An ICP fault takes precedence over a listed DSP state, which takes precedence over clipping;
    // any of them lights LED 1.
    bool fault = true;
    if (const std::uint32_t bits = daq->GetIcpErrorChanBits()) {
        QXLOG(0, "GetIcpErrorChanBits() reported ICP Error %#x", bits);
        message = QXDlgDataAcq::eDAQ_MSG_ICP_ERROR;
    } else if (const int state = daq->GetDataAcqState(); state == 16 || state == 17 || state == 18 || state == 20) {
        QXLOG(0, "m_pDataAcq->GetDataAcqState() = %d", state);
        message = QXDlgDataAcq::eDAQ_MSG_DSP_ERROR;
    } else if (daq->IsClipping()) {
        message = QXDlgDataAcq::eDAQ_MSG_CLIPPING;
    } else {
        fault = false;
    }
    int newMaxOrder = 0;
    // Checked on every step, fault or not: the engine is stopped while the page takes the new
    // maximum order, then restarted.
    if (QXDlgDataAcq::CheckOrderFmax(m_nChannels, newMaxOrder)) {
        daq->Stop();
        NotifyFmaxAdjusted(newMaxOrder);
        daq->Start();
    }
    m_leds.SetState(1, fault ? 1 : 0);
}

bool QXDlgDataAcqRun::SendMsgToDialog(Message message, std::uint32_t generation)
{
    try {
        // The generation travels in the word parameter and the message in the long parameter; a
        // failed post makes the caller treat the run as failed.
        if (!::PostMessage(m_hWnd.load(), QXDlgDataAcq::WM_DATAACQ_MSG, static_cast<WPARAM>(generation), static_cast<LPARAM>(message))) {
            QXLOG(2, "Error sending message %d to dialog", static_cast<int>(message));
            return false;
        }
        // The page answers, or a stop sets the event.
        m_evtHandshake.Wait(QXLib::k_nInfinite);
        m_evtHandshake.Reset();
        const std::uint32_t sleepMs = m_nSleepTime.load();
        // The pause ends early once the run stops, so a long pause does not hold up a stop.
        if (sleepMs != 0)
            QXLib::Clock::WaitUntil([this] { return !IsAcquiring(); }, sleepMs, "the worker's pause");
        return true;
    } catch (...) {
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
        return false;
    }
}

