#pragma once
// QXLib::Thread: the base of every worker. The body (ThreadFnc) runs on its own thread and
// polls IsExitRequested (or waits with WaitForExitRequest); StopThread asks it to end and waits.
// Nothing ever ends a thread by force: a body that does not return is reported, not killed.
// A derived class stops its thread in its own destructor, before its members go.

#include "QXLibClock.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace QXLib {

class Thread {
public:
    // The device's priorities; 3 is normal. Recorded only: the host schedules fairly.
    static constexpr int k_nPriorityNormal = 3;

    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False (and GetLastError set) when the thread is already running or cannot be made.
    // A thread that has ended can be started again.
    bool StartThread(int priority = k_nPriorityNormal);
    // Asks the body to end and waits up to timeoutMs (k_nInfinite or -1: no limit) for it.
    // True when the body has ended. mode is the device's stop mode; every mode is cooperative.
    bool StopThread(int mode = 0, std::uint32_t timeoutMs = k_nInfinite);
    void RequestExit();

    bool IsExitRequested() const { return m_bExitRequested.load(); }
    bool IsThreadRunning() const { return m_bRunning.load(); }
    int GetThreadPriority() const { return m_nPriority.load(); }
    void SetThreadPriority(int priority) { m_nPriority = priority; }
    // The body's return value once it has ended.
    unsigned GetExitCode() const { return m_nExitCode.load(); }

protected:
    virtual unsigned ThreadFnc() = 0;
    // Sleeps up to ms on the one clock; true (early) when an exit was requested.
    bool WaitForExitRequest(std::uint32_t ms);

private:
    void Run();
    void JoinIfEnded();

    std::mutex m_mutex; // guards m_thread
    ClockThread m_thread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bExitRequested{false};
    std::atomic<int> m_nPriority{k_nPriorityNormal};
    std::atomic<unsigned> m_nExitCode{0};
};

} // namespace QXLib
