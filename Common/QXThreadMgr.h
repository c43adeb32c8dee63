#pragma once
// Named worker threads that are parked after use and handed out again, so a page that starts
// and stops its worker many times does not make a system thread each time.
//
// A QXThread runs one entry function per hand-out on its own system thread. The caller gives
// it back with Delete(); a worker handed back while its entry function still runs is retired
// instead of parked (it is never handed out while busy) and is destroyed once it has ended.
// Threads end cooperatively only: a worker whose entry never returns is reported at shutdown
// and left to the process's end, never killed.

#include "QXLibClock.h"
#include "QXLibEvent.h"
#include "QXLibIlk.h"
#include "QXLibMutex.h"
#include "QXLibSingleton.h"

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <thread>

using QXThreadProc = unsigned (*)(void* pParam);

class QXThreadMgr;

class QXThread {
public:
    // Gives the worker back to the manager; the object must not be used afterwards.
    void Delete();
    // Manual-reset: set once the entry function of the current hand-out has returned.
    QXLib::Event& GetDoneEvent() { return m_evtDone; }
    bool IsDone() const { return m_evtDone.IsSet(); }
    const wchar_t* GetName() const { return m_szName; }

    // The function of every worker's system thread.
    static unsigned ReusableThreadProc(void* pParam);

protected:
    // Only the manager destroys workers; a plain delete is refused (see the destructor).
    virtual ~QXThread();

private:
    friend class QXThreadMgr;
    QXThread();
    bool Start();
    void RunLoop();
    void RunEntry();
    // Asks the system thread to end and waits; false when it did not end (it is then detached).
    bool EndSystemThread();

    QXThreadProc m_pfnThreadProc = nullptr;
    void* m_pParam = nullptr;
    int m_nPriority = 0;
    std::atomic<bool> m_bAutoDelete{true};
    QXLib::Event m_evtDone{nullptr, 1, 0};
    QXLib::Event m_evtGo{nullptr, 0, 0};
    QXLib::Event m_evtQuit{nullptr, 1, 0};
    QXLib::ClockThread m_thread;
    std::atomic<bool> m_bThreadEnded{false};
    const wchar_t* m_szName = L"available for reuse";
    bool m_bDestroying = false;
    QXThreadMgr* m_pMgr = nullptr;
};

class QXThreadMgr : public QXLib::ManagedSingleton {
public:
    static QXThreadMgr* Instance();

    // A worker running pfn(pParam) at the given priority, or null when none can be made.
    // The name must outlive the worker.
    QXThread* NewThread(const wchar_t* szName, QXThreadProc pfn, void* pParam, int nPriority, bool bAutoDelete);
    void ParkThread(QXThread* pThread);
    void ThreadHasTerminated();
    void Shutdown();

    int GetPhysicalCount() const { return m_nPhysical.Get(); }
    int GetParkedCount();
    int GetActiveCount();
    int GetNameCount(const wchar_t* szName);

    QXThreadMgr();
    ~QXThreadMgr() override;

private:
    // Destroys retired workers whose system thread has ended.
    void ReapRetired();
    void Park(QXThread* pThread); // under m_lock
    void DestroyWorker(QXThread* pThread);

    QXLib::Mutex m_lock;
    std::map<QXThread*, QXThread*> m_mapActive;
    std::list<QXThread*> m_lstParked; // most recently parked first
    std::list<QXThread*> m_lstRetired;
    std::map<std::wstring, int> m_mapNameCounts;
    QXLib::Ilk m_nPhysical;
};
