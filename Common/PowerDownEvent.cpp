/*
 * Watches power notifications on a thread of its own and turns each resume into posted power-cycle
 * messages, plus the shared hardware steps around them. MessageQueue looks up the system's
 * message-queue and power-notification calls in coredll by name, creates a read queue subscribed
 * to all power notifications, and, when it can, a write handle to the same queue. The thread loops
 * WatchOnce, reading that queue (or, without it, waiting on the named resume event) and turning a
 * resume into Signal. Signal copies the live client windows under m_mtxClients and posts
 * g_nPowerCycledMsg with a sequence code to each. The pages then call PreOnPowerCycled and
 * PostOnPowerCycled on their own thread, where the code decides which window brings the hardware
 * up and which finishes the resume.
 */
#include "PowerDownEvent.h"

#include <cstring>

#include "CWinApp.h"
#include "DataAcquisition.h"
#include "CeWinApi.h"
#include "QXDialog.h"
#include "QXLibClock.h"
#include "QXLibException.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXAfeHw.h"
#include "QXSplash.h"
#include "QueryDlg.h"
#include "ResetWatchdog.h"
#include "ToolApp.h"
#include "ToolGlobals.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

// Key under which Instance registers and finds the one CPowerDownEvent.
const QXLib::Guid k_guidPowerDownEvent(0x67E9F50Cu, 0x0901u, 0x4617u, {0xA3, 0x11, 0x32, 0xA1, 0x6B, 0xB0, 0xBB, 0x7B});

// The LEDs switched together at the start and end of a resume; LED k_nExtraLed is switched apart,
// each time under its own condition.
constexpr int k_anMainLeds[] = {1, 2, 3};
constexpr int k_nExtraLed = 4;
constexpr int k_nWideScreenMode = 2;
constexpr int k_nPlatformWithExtraLed = 5;
// Pause after loading the calibration, before the DSP is started.
constexpr std::uint32_t k_nCalibrationSettleMs = 100;
// How often CheckFakeResume looks whether the chord has been released, and also whether an exit
// was requested.
constexpr std::uint32_t k_nFakeResumePollMs = 100;
// The chord that simulates a resume on the alternative hardware: the keypad's four corners.
constexpr int k_anFakeResumeKeys[] = {'1', '3', '7', '9'};

QXLib::Str LoadText(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

void SwitchLeds(int state)
{
    for (int led : k_anMainLeds)
        QXLib::Plat::Instance()->SetLed(led, state);
}

// A window is first for eSeqFirst and eSeqOnly and last for eSeqLast and eSeqOnly, so a lone
// window runs both the start-up and the finishing steps.
bool IsFirst(int eSeq) { return eSeq == CPowerDownEvent::eSeqFirst || eSeq == CPowerDownEvent::eSeqOnly; }
bool IsLast(int eSeq) { return eSeq == CPowerDownEvent::eSeqLast || eSeq == CPowerDownEvent::eSeqOnly; }

// Maps a position in the posting order to its code: with 3 windows, indices 0, 1 and 2 give
// eSeqFirst, eSeqMiddle and eSeqLast; with 1 window the count test comes first, so index 0 gives
// eSeqOnly.
int SequenceCode(int index, int count)
{
    if (count == 1)
        return CPowerDownEvent::eSeqOnly;
    if (index == 0)
        return CPowerDownEvent::eSeqFirst;
    if (index == count - 1)
        return CPowerDownEvent::eSeqLast;
    return CPowerDownEvent::eSeqMiddle;
}

// The version line for the splash screen; an empty string, logged, when the application object is
// not a ToolApp.
QXLib::Str VersionText()
{
    if (auto* app = dynamic_cast<ToolApp*>(AfxGetApp()))
        return app->GetVersionText();
    QXLOG(2, "No ToolApp instance!");
    return QXLib::Str();
}

void ResetFrontEnd() { QXAfe::Hw::Instance()->Reset(); }

// A missing acquisition interface is never touched.
bool HasAcquisition() { return QXLib::_IsValidPtr(DataAcquisitionIfc::Instance()); }

// A missing interface or calibration is only logged, and a failed load tells the user. Any
// exception is logged and passed to CheckExceptionCount, so it does not leave the power-cycle
// handler.
void LoadCalibration()
{
    try {
        DataAcquisition::Calibration* calibration =
            HasAcquisition() ? DataAcquisitionIfc::Instance()->GetCalibration() : nullptr;
        if (!calibration)
            QXLOG_VERIFY();
        else if (!calibration->LoadCalibValues())
            QueryDlg::MsgBoxId(IDS_CALIBRATION_FAILED, MB_OK);
    } catch (...) {
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
    }
}

void StartDsp()
{
    if (HasAcquisition())
        DataAcquisitionIfc::Instance()->StartDsp();
    else
        QXLOG(2, "No acquisition interface: DSP not started");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// MessageQueue

CPowerDownEvent::MessageQueue::MessageQueue()
{
    // A failed Open can leave some handles made and the library loaded; Close releases whatever
    // exists and clears m_hCoreDll, so IsValid then reports false.
    if (!Open())
        Close();
}

CPowerDownEvent::MessageQueue::~MessageQueue() { Close(); }

bool CPowerDownEvent::MessageQueue::Open()
{
    m_hCoreDll = ::LoadLibrary(L"coredll.dll");
    if (!m_hCoreDll)
        return false;
    m_pfnCloseMsgQueue = reinterpret_cast<PfnCloseMsgQueue>(::GetProcAddress(m_hCoreDll, "CloseMsgQueue"));
    m_pfnReadMsgQueue = reinterpret_cast<PfnReadMsgQueue>(::GetProcAddress(m_hCoreDll, "ReadMsgQueue"));
    m_pfnWriteMsgQueue = reinterpret_cast<PfnWriteMsgQueue>(::GetProcAddress(m_hCoreDll, "WriteMsgQueue"));
    m_pfnOpenMsgQueue = reinterpret_cast<PfnOpenMsgQueue>(::GetProcAddress(m_hCoreDll, "OpenMsgQueue"));
    m_pfnCreateMsgQueue = reinterpret_cast<PfnCreateMsgQueue>(::GetProcAddress(m_hCoreDll, "CreateMsgQueue"));
    m_pfnRequestPowerNotifications =
        reinterpret_cast<PfnRequestPowerNotifications>(::GetProcAddress(m_hCoreDll, "RequestPowerNotifications"));
    m_pfnStopPowerNotifications =
        reinterpret_cast<PfnStopPowerNotifications>(::GetProcAddress(m_hCoreDll, "StopPowerNotifications"));
    // Every entry point but WriteMsgQueue is required; only the writer handle depends on that one.
    if (!m_pfnCloseMsgQueue || !m_pfnReadMsgQueue || !m_pfnOpenMsgQueue || !m_pfnCreateMsgQueue ||
        !m_pfnRequestPowerNotifications || !m_pfnStopPowerNotifications)
        return false;

    MSGQUEUEOPTIONS options;
    options.dwSize = sizeof(options);
    options.dwFlags = 0;
    // Up to 16 queued records of at most 80 bytes each, read through this handle.
    options.dwMaxMessages = 16;
    options.cbMaxMessage = 80;
    options.bReadAccess = TRUE;
    m_hQueue = m_pfnCreateMsgQueue(nullptr, &options);
    if (!m_hQueue)
        return false;
    // Subscribes the queue to every kind of power notification; Dispatch sorts them afterwards.
    m_hNotifications = m_pfnRequestPowerNotifications(m_hQueue, POWER_NOTIFY_ALL);
    if (!m_hNotifications)
        return false;
    // Without a writer the watcher still works; it only sees a shut-down at the end of a read.
    if (m_pfnWriteMsgQueue) {
        // A write-only handle to the same queue, which Wake uses to put a record in from another
        // thread.
        options.bReadAccess = FALSE;
        m_hWriter = m_pfnOpenMsgQueue(::GetCurrentProcess(), m_hQueue, &options);
    }
    return true;
}

// Undoes Open in reverse: notifications are stopped before the queue handles close, and the
// library is freed last because the function pointers point into it. Each handle is cleared, so a
// second call does nothing.
void CPowerDownEvent::MessageQueue::Close()
{
    if (m_hNotifications && m_pfnStopPowerNotifications)
        m_pfnStopPowerNotifications(m_hNotifications);
    m_hNotifications = nullptr;
    if (m_hWriter && m_pfnCloseMsgQueue)
        m_pfnCloseMsgQueue(m_hWriter);
    m_hWriter = nullptr;
    if (m_hQueue && m_pfnCloseMsgQueue)
        m_pfnCloseMsgQueue(m_hQueue);
    m_hQueue = nullptr;
    if (m_hCoreDll)
        ::FreeLibrary(m_hCoreDll);
    m_hCoreDll = nullptr;
}

const POWER_BROADCAST* CPowerDownEvent::MessageQueue::Read()
{
    if (!IsValid())
        return nullptr;
    // Cleared first, so a short record leaves no bytes of an earlier one behind.
    std::memset(m_abBuffer, 0, sizeof(m_abBuffer));
    DWORD nRead = 0;
    DWORD flags = 0;
    // Waits at most k_nPollMs; a time-out fails the read, which brings the watcher back to its
    // exit check.
    if (!m_pfnReadMsgQueue(m_hQueue, m_abBuffer, sizeof(m_abBuffer), &nRead, k_nPollMs, &flags))
        return nullptr;
    // Records under 16 bytes are dropped, among them the 1-byte record from Wake. The result
    // points into m_abBuffer and holds only until the next Read.
    if (nRead < k_nMinRecordBytes)
        return nullptr;
    return reinterpret_cast<const POWER_BROADCAST*>(m_abBuffer);
}

void CPowerDownEvent::MessageQueue::Wake()
{
    if (!m_hWriter)
        return;
    // Shorter than any notification, so Read drops it; the queue's time-out makes it fail-safe.
    BYTE wake = 0;
    // Time-out 0: a full queue fails the write at once, and that is only logged.
    if (!m_pfnWriteMsgQueue(m_hWriter, &wake, sizeof(wake), 0, 0))
        QXLOG(0, "Could not wake the power watcher (0x%08X)", static_cast<unsigned>(::GetLastError()));
}

// ---------------------------------------------------------------------------------------------
// CPowerDownEvent

CPowerDownEvent* CPowerDownEvent::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<CPowerDownEvent>(k_guidPowerDownEvent, "CPowerDownEvent");
}

// The named resume event is the fallback source when the message queue could not be set up.
CPowerDownEvent::CPowerDownEvent() : m_evtResume(L"PowerResumeEvent", 0, 0)
{
    SetDebugLabel("CPowerDownEvent");
    m_ahClients.SetDebugLabel("CPowerDownEvent::m_ahClients");
    if (!Startup())
        QXLOG_VERIFY();
}

CPowerDownEvent::~CPowerDownEvent() { ShutDown(); }

bool CPowerDownEvent::Startup()
{
    QXLOG_BLOCK("CPowerDownEvent::Startup");
    // Either source is enough for the thread to have something to watch.
    if (!m_queue.IsValid() && !m_evtResume.IsValid()) {
        QXLOG(2, "No (known) power notifications available on the system.");
        return false;
    }
    if (!StartThread(QXLib::Thread::k_nPriorityNormal)) {
        QXLOG(2, "Error starting thread 0x%04X", static_cast<unsigned>(::GetLastError()));
        return false;
    }
    return true;
}

void CPowerDownEvent::ShutDown()
{
    QXLOG_BLOCK("CPowerDownEvent::ShutDown");
    // The exit request is made before the wake, so the woken Read returns into a loop that sees
    // it; StopThread then waits without limit for the thread to end.
    RequestExit();
    m_queue.Wake();
    StopThread(0, QXLib::k_nInfinite);
}

// Each pass waits at most about k_nPollMs for input, so an exit request is noticed between passes.
unsigned CPowerDownEvent::ThreadFnc()
{
    while (!IsExitRequested()) {
        try {
            WatchOnce();
        } catch (...) {
            // An exception in one pass is logged and counted, and the loop goes on.
            QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
            QXLib::Exception::CheckExceptionCount();
            WaitForExitRequest(k_nPollMs); // a failure that repeats must not spin
        }
    }
    return 0;
}

void CPowerDownEvent::WatchOnce()
{
    // The queue is preferred; the resume event is polled only when the queue is invalid.
    if (m_queue.IsValid()) {
        // When no notification came in time, the pass yields with Sleep(0) and the loop reads
        // again.
        if (const POWER_BROADCAST* notification = m_queue.Read())
            Dispatch(*notification);
        else
            QXLib::Plat::Instance()->Sleep(0);
    } else if (m_evtResume.IsValid()) {
        // An exit request ends the wait too, so a shut-down does not wait out the poll.
        QXLib::Clock::WaitUntil([this] { return IsExitRequested() || m_evtResume.IsSet(); }, k_nPollMs, "a resume");
        // The event is tested afterwards without blocking, so a wait that ended through an exit
        // request or the time-out signals nothing.
        if (m_evtResume.Wait(0))
            Signal();
    }
    // On the alternative hardware the keypad chord is checked after either source, on every pass.
    if (QXLib::Plat::Instance()->IsAlternativeHardware())
        CheckFakeResume();
}

void CPowerDownEvent::Dispatch(const POWER_BROADCAST& notification)
{
    // Only PBT_RESUME leads to Signal; the other known notifications are logged or ignored, and
    // unknown ones are logged as invalid.
    switch (notification.Message) {
    case PBT_TRANSITION:
        DoPwrTransition(notification);
        break;
    case PBT_RESUME:
        DoResume(notification);
        break;
    case PBT_POWERSTATUSCHANGE:
        DoPwrStatusChange(notification);
        break;
    case PBT_POWERINFOCHANGE:
        DoPwrInfoChange(notification);
        break;
    default:
        QXLOG(2, "Invalid PM message %d", static_cast<int>(notification.Message));
        break;
    }
}

void CPowerDownEvent::CheckFakeResume()
{
    // The high bit of GetAsyncKeyState means the key is down now; all four keys must be held at
    // once.
    auto chordHeld = [] {
        for (int key : k_anFakeResumeKeys)
            if (!(::GetAsyncKeyState(key) & 0x8000))
                return false;
        return true;
    };
    if (!chordHeld())
        return;
    QXLOG(0, "Faking power resume event\n");
    Signal();
    // One resume per press: wait for the keys to go, but never past an exit request.
    while (chordHeld() && !WaitForExitRequest(k_nFakeResumePollMs)) {
    }
}

void CPowerDownEvent::DoPwrTransition(const POWER_BROADCAST& notification)
{
    QXLOG(0, "DoPwrTransition(%d)\n", static_cast<int>(notification.Flags & 0xFFFF0000u));
}

void CPowerDownEvent::DoResume(const POWER_BROADCAST&) { Signal(); }

void CPowerDownEvent::DoPwrStatusChange(const POWER_BROADCAST& notification)
{
    QXLOG(0, "DoPwrStatusChange(%d)\n", static_cast<int>(notification.Flags));
}

void CPowerDownEvent::DoPwrInfoChange(const POWER_BROADCAST&) {}

// Null and already registered windows are ignored; a new window fills the first empty slot or is
// appended. UnRegister leaves empty slots only at the end, so a filled slot still comes after
// every live entry and the newest window stays last.
void CPowerDownEvent::Register(HWND hWnd)
{
    QXLOG_BLOCK("CPowerDownEvent::Register");
    QXLib::Lock lock(m_mtxClients);
    QXLOG(0, "Registering %p", static_cast<void*>(hWnd));
    if (!hWnd)
        return;
    const int count = m_ahClients.GetNumElements();
    for (int i = 0; i < count; ++i)
        if (m_ahClients[i] == hWnd)
            return;
    for (int i = 0; i < count; ++i) {
        if (!m_ahClients[i]) {
            m_ahClients[i] = hWnd;
            return;
        }
    }
    // A failed append is only logged; that window then gets no power-cycle messages.
    if (!m_ahClients.Append(hWnd))
        QXLOG_VERIFY();
}

void CPowerDownEvent::UnRegister(HWND hWnd)
{
    QXLOG_BLOCK("CPowerDownEvent::UnRegister");
    QXLib::Lock lock(m_mtxClients);
    QXLOG(0, "UnRegistering %p", static_cast<void*>(hWnd));
    if (!hWnd)
        return;
    const int count = m_ahClients.GetNumElements();
    for (int i = 0; i < count; ++i) {
        if (m_ahClients[i] != hWnd)
            continue;
        // Later entries move down one place, keeping registration order, and the freed last slot
        // is nulled rather than removed, so the array never shrinks.
        for (int j = i; j + 1 < count; ++j)
            m_ahClients[j] = m_ahClients[j + 1];
        m_ahClients[count - 1] = nullptr;
        return;
    }
}

void CPowerDownEvent::Signal()
{
    QXLOG_BLOCK("CPowerDownEvent::Signal");
    QXLib::Lock lock(m_mtxClients);
    // Newest first: the page on top reacts first, the main menu last.
    QXLib::Array<HWND> ahWindows;
    // Walks from the end, skipping empty slots and windows already destroyed, so the codes count
    // only windows that will be posted. Example: clients A, B, C give C eSeqFirst, B eSeqMiddle
    // and A eSeqLast.
    for (int i = m_ahClients.GetNumElements() - 1; i >= 0; --i) {
        const HWND hWnd = m_ahClients[i];
        if (hWnd && ::IsWindow(hWnd) && !ahWindows.Append(hWnd))
            QXLOG_VERIFY();
    }
    const int count = ahWindows.GetNumElements();
    for (int i = 0; i < count; ++i) {
        const int eSeq = SequenceCode(i, count);
        // Checked before each post, so DisableSignal from another thread stops the rest of the
        // sequence. Posting does not wait, so the pages handle the message later on their own
        // thread, after the mutex is released.
        if (!m_bSignalEnabled)
            break;
        QXLOG(0, "Posting power message to client no %d (%p), eSeq:%d", i, static_cast<void*>(ahWindows[i]), eSeq);
        ::PostMessage(ahWindows[i], g_nPowerCycledMsg, static_cast<WPARAM>(eSeq), 0);
    }
}

// Runs for every window before its own reaction. When an exception was logged and reboot is
// enabled, a reboot is requested and nothing else runs. A true watchdog Check also stops here.
// Only the first window then shows the splash, turns the LEDs on and resets the front end.
void CPowerDownEvent::PreOnPowerCycled(int eSeq, CWnd* pWnd)
{
    QXLOG_BLOCK("CPowerDownEvent::PreOnPowerCycled");
    QXLOG(0, "eSeq = %d, pWnd = %p", eSeq, static_cast<void*>(pWnd));
    if (IsFirst(eSeq))
        QXLOG(1, "Power cycled: resuming"); // once per cycle, at a severity the log file keeps

    // On the instrument a reboot does not return; here it is a request, and the steps after
    // it would only act on hardware that is about to restart.
    if (QXLib::Exception::GetCount() > 0 && QXLib::Exception::IsRebootEnabled()) {
        QXLOG(2, "Rebooting due to exception logged before power cycled");
        QXLib::Plat::Instance()->Reboot();
        return;
    }
    if (ResetWatchdog::Instance()->Check())
        return;

    if (!IsFirst(eSeq)) {
        QXLOG(0, "Splash screen already up");
        return;
    }
    QXLOG(0, "Showing the splash screen");
    QXSplash::ShowSplashScreen(VersionText());
    QXSplash::SetStatusMsg(LoadText(IDS_SPLASH_STARTING));
    QXLOG(0, "Turning on all LEDs");
    // The extra LED joins the three main ones only in wide screen mode.
    if (QXDialog::GetScreenMode() == k_nWideScreenMode)
        QXLib::Plat::Instance()->SetLed(k_nExtraLed, 1);
    SwitchLeds(1);
    QXLOG(0, "Resetting AFE before first power cycle message");
    ResetFrontEnd();
}

// After a window's reaction, the first window loads the calibration, pauses k_nCalibrationSettleMs
// and starts the DSP. The last window hides the splash, turns the LEDs off and resets the front
// end again. With eSeqOnly both blocks run, the calibration before the splash is hidden.
void CPowerDownEvent::PostOnPowerCycled(int eSeq, CWnd* pWnd)
{
    QXLOG_BLOCK("CPowerDownEvent::PostOnPowerCycled");
    QXLOG(0, "eSeq = %d, pWnd = %p", eSeq, static_cast<void*>(pWnd));

    if (IsFirst(eSeq)) {
        QXLOG(0, "Loading calibration data");
        QXSplash::SetStatusMsg(LoadText(IDS_SPLASH_CALIBRATION));
        LoadCalibration();
        QXLib::Plat::Instance()->Sleep(k_nCalibrationSettleMs);
        QXLOG(0, "Initialising DSP (later)");
        QXSplash::SetStatusMsg(LoadText(IDS_SPLASH_DSP));
        StartDsp();
    }
    if (IsLast(eSeq)) {
        QXLOG(0, "Hiding splash screen");
        QXSplash::HideSplashScreen();
        QXLOG(0, "Turning off all LEDs");
        // Here the extra LED is turned off by platform type, not by screen mode.
        if (QXLib::Plat::Instance()->GetPlatformType() == k_nPlatformWithExtraLed)
            QXLib::Plat::Instance()->SetLed(k_nExtraLed, 0);
        SwitchLeds(0);
        QXLOG(0, "Resetting AFE after last power cycle message");
        ResetFrontEnd();
    }
}
