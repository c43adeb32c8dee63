/*
 * Keeps a pool of reusable worker threads. NewThread takes the most recently parked worker or
 * makes a new one, registers it as active, counts its name and signals it to run. Each worker's
 * system thread loops in RunLoop waiting for a go or quit event, runs the entry function once per
 * go, then sets its done event and, with auto-delete, hands itself back. ParkThread parks a
 * handed-back worker whose entry has returned, or retires it and sets quit; retired workers are
 * destroyed by the next NewThread or by Shutdown once their thread has ended. The lists, the
 * active map and the name counts are shared state guarded by m_lock.
 */
#include "QXThreadMgr.h"

#include "QXLibClock.h"
#include "QXLibException.h"
#include "QXLibLog.h"
#include "QXLibStr.h"
#include "QXWinTypes.h"

#include <exception>

namespace {
const QXLib::Guid k_guidThreadMgr(L"{4D6F5AFE-E209-4491-91C3-B4F893566218}");
// With neither event set, RunLoop wakes every 250 ms, logs and waits again.
constexpr std::uint32_t k_nIdleWaitMs = 250;
// EndSystemThread waits at most 5 tries of 1000 ms, about five seconds in all, before it detaches
// the thread.
constexpr std::uint32_t k_nEndWaitMs = 1000;
constexpr int k_nEndWaitTries = 5;
const wchar_t* const k_szParkedName = L"available for reuse";

} // namespace

QXThread::QXThread() = default;

QXThread::~QXThread()
{
    if (!m_bDestroying) {
        // A plain delete: refuse it loudly; the manager owns the worker's life.
        QXLOG(2, "Use Delete() instead");
    }
    // After DestroyWorker has joined the thread it is no longer joinable, so this call returns at
    // once.
    EndSystemThread();
}

bool QXThread::EndSystemThread()
{
    // Not joinable means never started, already joined or detached: there is nothing to end.
    if (!m_thread.Joinable()) return true;
    // Quit is checked before go in RunLoop, so it ends an idle worker at its next wake and a busy
    // one as soon as its entry function returns.
    m_evtQuit.Set();
    for (int nTry = 0; nTry < k_nEndWaitTries; ++nTry) {
        // m_bThreadEnded is set by ReusableThreadProc after RunLoop returns, and its Clock::Notify
        // wakes this wait.
        if (QXLib::Clock::WaitUntil([this] { return m_bThreadEnded.load(); }, k_nEndWaitMs, "a worker to end")) {
            m_thread.Join();
            QXLOG(0, "~QXThread() - thread %#x has terminated", QXLib::LogHex(this));
            // The physical count drops only for a thread that was actually joined, not for one
            // left running.
            if (m_pMgr) m_pMgr->ThreadHasTerminated();
            return true;
        }
        QXLOG(0, "~QXThread() - WAIT_TIMEOUT thread %#x try %d", QXLib::LogHex(this), nTry);
    }
    // Never ended by force: leave it to finish on its own; it only touches this object.
    QXLOG(2, L"~QXThread() - thread %#x '%s' does not end; left running", QXLib::LogHex(this), m_szName);
    // Once detached the thread is not joinable, so the destructor's later call returns at once,
    // and DestroyWorker keeps the object because false is returned.
    m_thread.Detach();
    return false;
}

bool QXThread::Start()
{
    // A parked worker still has done set from its last run; resetting it before go makes IsDone
    // false for the whole of the new hand-out.
    m_evtDone.Reset();
    // A reused worker keeps its system thread; only a worker without one gets a new thread.
    if (!m_thread.Joinable()) {
        try {
            m_thread = QXLib::ClockThread("worker", [this] { ReusableThreadProc(this); });
        } catch (const std::exception&) {
            return false;
        }
    }
    m_evtGo.Set();
    // Creation that throws returns false above; NewThread then unregisters and destroys the
    // worker.
    return m_thread.Joinable();
}

unsigned QXThread::ReusableThreadProc(void* pParam)
{
    auto* pThread = static_cast<QXThread*>(pParam);
    if (!pThread) {
        QXLOG(2, "pParam is not a QXThread pointer");
        return 0;
    }
    pThread->RunLoop();
    // Set only after RunLoop has returned, so EndSystemThread and ReapRetired can join without
    // blocking.
    pThread->m_bThreadEnded = true;
    QXLib::Clock::Notify();
    return 0;
}

void QXThread::RunLoop()
{
    for (;;) {
        const bool bSignalled =
            QXLib::Clock::WaitUntil([this] { return m_evtQuit.IsSet() || m_evtGo.IsSet(); }, k_nIdleWaitMs, "work");
        // Quit wins over a pending go, so a retired worker ends instead of running again.
        if (m_evtQuit.IsSet()) return;
        if (!bSignalled) {
            QXLOG(0, "QXThread::ReusableThreadProc() Thread %#x WAIT_TIMEOUT", QXLib::LogHex(this));
            continue;
        }
        // Waiting with zero time takes the go signal, so one Start gives exactly one run.
        if (!m_evtGo.Wait(0)) continue;
        // A parked worker has no entry function; a go that reaches it is logged and ignored.
        if (!m_pfnThreadProc) {
            QXLOG(2, "Invalid pQXThread pointers, m_pWinThread:%#x, m_pfnThreadProc:%#x", QXLib::LogHex(this), 0u);
            continue;
        }
        RunEntry();
    }
}

void QXThread::RunEntry()
{
    QXLOG(0, "QXThread::ReusableThreadProc() Thread %#x has started", QXLib::LogHex(this));
    // The name is set on every run because a reused worker carries a new name on each hand-out.
    QXLib::Clock::SetThreadName(QXLib::Str(m_szName).ToUtf8());
    try {
        m_pfnThreadProc(m_pParam);
    } catch (const std::exception& e) {
        QXLOG(2, "Exception in worker '%s': %S", e.what(), m_szName);
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
    } catch (...) {
        QXLOG(2, L"Unknown exception in worker '%s'", m_szName);
        QXLib::Exception::Log(static_cast<std::uint32_t>(::GetLastError()), __FILE__, __LINE__);
    }
    QXLOG(0, L"QXThread::ReusableThreadProc() Thread %#x '%s' has exited", QXLib::LogHex(this), m_szName);
    // Done is set whether the entry returned or threw; ParkThread reads it to choose parking over
    // retiring.
    m_evtDone.Set();
    if (m_bAutoDelete) {
        QXLOG(0, L"QXThread %#x '%s', m_bAutoDelete = true", QXLib::LogHex(this), m_szName);
        // Done is already set, so this worker is parked; a later Delete by the caller finds it no
        // longer active and only logs.
        Delete();
    }
}

void QXThread::Delete()
{
    QXLOG(0, L"QXThread::Delete() - Name = '%s'", m_szName);
    (m_pMgr ? m_pMgr : QXThreadMgr::Instance())->ParkThread(this);
}

QXThreadMgr* QXThreadMgr::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<QXThreadMgr>(k_guidThreadMgr, "QXThreadMgr");
}

QXThreadMgr::QXThreadMgr() { SetDebugLabel("QXThreadMgr"); }

QXThreadMgr::~QXThreadMgr() { Shutdown(); }

QXThread* QXThreadMgr::NewThread(const wchar_t* szName, QXThreadProc pfn, void* pParam, int nPriority,
                                 bool bAutoDelete)
{
    // Apart from Shutdown, this is the only place where retired workers whose thread has ended are
    // destroyed.
    ReapRetired();
    QXThread* pThread = nullptr;
    {
        QXLib::Lock lock(m_lock);
        if (!m_lstParked.empty()) {
            pThread = m_lstParked.front();
            m_lstParked.pop_front();
        }
    }
    const bool bNew = pThread == nullptr;
    if (bNew) {
        QXLOG(0, "CThreadMgr::NewThread - no threads in limbo, creating new one");
        pThread = new (std::nothrow) QXThread();
        if (!pThread) return nullptr;
        // The manager pointer is set once, at creation, and kept while the worker is parked.
        pThread->m_pMgr = this;
    }
    pThread->m_nPriority = nPriority;
    pThread->m_bAutoDelete = bAutoDelete;
    pThread->m_pfnThreadProc = pfn;
    pThread->m_pParam = pParam;
    // Only the pointer is kept, which is why the name must outlive the worker.
    pThread->m_szName = szName ? szName : L"";
    {
        QXLib::Lock lock(m_lock);
        // The worker is registered before Start so that an entry that returns at once and
        // auto-deletes finds itself active; otherwise ParkThread would reject it.
        m_mapActive[pThread] = pThread;
        ++m_mapNameCounts[pThread->m_szName];
    }
    if (!pThread->Start()) {
        {
            QXLib::Lock lock(m_lock);
            m_mapActive.erase(pThread);
            --m_mapNameCounts[pThread->m_szName];
        }
        DestroyWorker(pThread);
        return nullptr;
    }
    // Only a freshly made worker counts: a first NewThread takes the count from 0 to 1, and one
    // that reuses a parked worker leaves it at 1.
    if (bNew) m_nPhysical.Increment();
    return pThread;
}

void QXThreadMgr::ParkThread(QXThread* pThread)
{
    if (!pThread) return;
    bool bRetired = false;
    {
        QXLib::Lock lock(m_lock);
        // Zero erased means a second Delete or a worker never handed out; the lists and counts
        // stay untouched.
        if (m_mapActive.erase(pThread) == 0) {
            QXLOG(2, "QXThreadMgr::ParkThread - worker %#x is not handed out", QXLib::LogHex(pThread));
            return;
        }
        // The name count is taken down before Park replaces the name with the parked one.
        --m_mapNameCounts[pThread->m_szName];
        bRetired = !pThread->IsDone();
        if (!bRetired) Park(pThread);
        else m_lstRetired.push_back(pThread);
    }
    if (bRetired) {
        // Its entry function still runs: it must not be handed out again. It ends after the run.
        QXLOG(1, L"QXThreadMgr::ParkThread - '%s' still running; retired", pThread->m_szName);
        // Quit is set outside the lock; the worker's thread ends after its current run and is then
        // reaped.
        pThread->m_evtQuit.Set();
    }
}

void QXThreadMgr::Park(QXThread* pThread)
{
    m_lstParked.push_front(pThread);
    QXLOG(0, "Adding thread to limbo list.");
    // The entry function is cleared so that a stray go runs nothing.
    pThread->m_pfnThreadProc = nullptr;
    pThread->m_pParam = nullptr;
    pThread->m_nPriority = 0;
    pThread->m_bAutoDelete = false;
    pThread->m_szName = k_szParkedName;
}

void QXThreadMgr::ThreadHasTerminated()
{
    const int nLeft = m_nPhysical.Decrement();
    QXLOG(0, "QXThreadMgr::ThreadHasTerminated - physical thread has terminated %ld left", static_cast<long>(nLeft));
}

void QXThreadMgr::DestroyWorker(QXThread* pThread)
{
    // Marks the delete as the manager's own, so the destructor does not log it as a plain delete.
    pThread->m_bDestroying = true;
    if (pThread->EndSystemThread()) {
        delete pThread;
    }
    // A worker that does not end keeps its object: its thread may still touch it.
}

void QXThreadMgr::ReapRetired()
{
    // Ended workers are collected under the lock and destroyed after it, since each destruction
    // may wait for up to five seconds.
    std::list<QXThread*> ended;
    {
        QXLib::Lock lock(m_lock);
        for (auto it = m_lstRetired.begin(); it != m_lstRetired.end();) {
            if ((*it)->m_bThreadEnded.load()) {
                ended.push_back(*it);
                it = m_lstRetired.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QXThread* p : ended) DestroyWorker(p);
}

void QXThreadMgr::Shutdown()
{
    QXLOG(0, "CThreadMgr::Shutdown() - cleaning up");
    {
        QXLib::Lock lock(m_lock);
        // A non-zero count is a worker still handed out under that name.
        for (const auto& [name, count] : m_mapNameCounts)
            if (count != 0) QXLOG(0, L"Thread '%s' %d still exist", name.c_str(), count);
        m_mapNameCounts.clear();

    }
    // Each worker is destroyed outside the lock: its end may take a while.
    auto takeOne = [this](auto& container, auto take) -> QXThread* {
        QXLib::Lock guard(m_lock);
        return container.empty() ? nullptr : take(container);
    };
    auto frontOf = [](std::list<QXThread*>& l) { QXThread* p = l.front(); l.pop_front(); return p; };
    while (QXThread* p = takeOne(m_lstParked, frontOf)) DestroyWorker(p);
    while (QXThread* p = takeOne(m_lstRetired, frontOf)) DestroyWorker(p);
    // Workers still active are handed out and may be running; DestroyWorker sets quit, waits and,
    // if the thread does not end, detaches it and keeps the object.
    QXLOG(0, "CThreadMgr::Shutdown() - %d threads still running", GetActiveCount());
    auto firstOf = [](std::map<QXThread*, QXThread*>& m) { QXThread* p = m.begin()->first; m.erase(m.begin()); return p; };
    while (QXThread* p = takeOne(m_mapActive, firstOf)) DestroyWorker(p);
    QXLOG(0, "QXThreadMgr shutdown complete");
}

int QXThreadMgr::GetParkedCount()
{
    QXLib::Lock lock(m_lock);
    return static_cast<int>(m_lstParked.size());
}

int QXThreadMgr::GetActiveCount()
{
    QXLib::Lock lock(m_lock);
    return static_cast<int>(m_mapActive.size());
}

int QXThreadMgr::GetNameCount(const wchar_t* szName)
{
    QXLib::Lock lock(m_lock);
    // A null name is looked up as the empty name, as NewThread stores it.
    auto it = m_mapNameCounts.find(szName ? szName : L"");
    return it == m_mapNameCounts.end() ? 0 : it->second;
}
