#pragma once
// The one clock of the system. Every tick count, sleep, timed wait and wall-clock reading goes
// through it, so a headless run on the virtual clock repeats exactly.
//
// Real mode: a monotonic clock and the host's wall clock; threads run as the host schedules.
//
// Virtual mode: the threads of the run take turns. Exactly one of them runs at a time; it runs
// until it waits on the clock (a sleep, a timed wait, or a wait for something only another
// thread of the run can change: an event, a mutex, a queue, a thread's end), and then the next
// thread whose turn it is runs. Turns go in a fixed order: threads woken by a Notify first, in
// the order they were woken; then threads settling (WaitUntilSettled); only when every thread
// waits does virtual time move on, straight to the earliest deadline, and the threads whose
// deadline it is wake in deadline order. So a run takes the same path on any machine under any
// load, at the speed of its own work. When every thread waits and none has a deadline, the run
// is stuck: the clock says so, naming each thread and what it waits for, and aborts.
//
// Every thread of the run is started through ClockThread (below) or registered with AddThread
// and EnterThread, so that the clock knows it before it runs. Waits on anything other than the
// clock (a host mutex held across a clock wait, a host join) would stall the run: the project's
// primitives all wait here.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace QXLib {

// Milliseconds; INFINITE waits never time out.
constexpr std::uint32_t k_nInfinite = 0xFFFFFFFFu;

class Clock {
public:
    // Monotonic milliseconds. Never 0 and far from 0, as on a device that has been up a while,
    // so "tick - 0 > limit" style tests behave as they do there.
    static std::uint64_t GetTickCount64();
    static std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetWallTimeMs();
    // Offset of local time from UTC in minutes at the given UTC instant.
    static int GetLocalOffsetMinutes(std::int64_t wallTimeMs);

    // Sleep(0) only yields (in virtual mode: every thread whose turn comes first runs).
    static void Sleep(std::uint32_t ms);

    // Waits until pred() holds (true) or timeoutMs passes (false). pred runs on the waiting
    // thread under the clock's wait lock: it must be quick, must not call Notify, Advance or
    // wait, nor take locks that notifiers hold while they call Notify. It is looked at again
    // after a Notify, not when time passes: a wait for a moment of time is its time-out.
    // what names the awaited thing for the report of a stuck run.
    static bool WaitUntil(const std::function<bool()>& pred, std::uint32_t timeoutMs,
                          const char* what = "a condition");
    // Wakes every WaitUntil so it re-tests its predicate; call after changing what one tests.
    static void Notify();
    // Virtual mode: lets every other thread of the run take its turns until each one waits
    // (no time passes), or until pred() holds; returns pred(). Real mode: pred() at once.
    static bool WaitUntilSettled(const std::function<bool()>& pred);

    // Switching modes: tests and the headless front end pick virtual time before threads run.
    // Switching virtual time on makes the calling thread a thread of the run that has the turn
    // (the driver); threads already running take part from their next wait on the clock.
    static void SetVirtual(bool bVirtual);
    static bool IsDriverThread();
    static bool IsVirtual();
    // Virtual mode: the earliest deadline (tick) another thread waits for; false when none.
    static bool GetNextDeadline(std::uint64_t& tick);
    // Virtual mode only: let ms pass for the calling thread (a sleep: other threads whose
    // deadlines fall in between run at them). Ignored in real mode or for 0.
    static void Advance(std::uint64_t ms);
    // Virtual mode only: the wall clock reading at the current virtual tick, and the local offset.
    static void SetVirtualWallTime(std::int64_t wallTimeMs);
    static void SetVirtualLocalOffsetMinutes(int minutes);
    // Back to virtual defaults (fixed start date, offset 0); a test seam.
    static void ResetVirtual();

    // Threads of the run. AddThread, on the creating thread before the new one starts, makes
    // its record (its turn comes after the threads already waiting to run); EnterThread, first
    // thing on the new thread, waits for that turn; LeaveThread, last thing, hands the turn on.
    struct ThreadRecord;
    static ThreadRecord* AddThread(const std::string& name);
    static void EnterThread(ThreadRecord* record);
    static void LeaveThread();
    // Forgets the record of a thread that could not be made.
    static void DropThread(ThreadRecord* record);
    // Renames the calling thread's record (a reused worker takes its job's name).
    static void SetThreadName(const std::string& name);
};

// A host thread that takes part in the run: registered before it starts, waits for its turn,
// hands the turn on when its function returns. Join waits on the clock.
class ClockThread {
public:
    ClockThread() = default;
    ClockThread(const std::string& name, std::function<void()> fn);
    ~ClockThread(); // joins
    ClockThread(ClockThread&& other) noexcept;
    ClockThread& operator=(ClockThread&& other) noexcept;
    ClockThread(const ClockThread&) = delete;
    ClockThread& operator=(const ClockThread&) = delete;

    bool Joinable() const { return m_thread.joinable(); }
    bool IsCurrent() const { return m_thread.get_id() == std::this_thread::get_id(); }
    // Waits (on the clock) until the function has returned, then joins the host thread.
    void Join();
    // Lets the thread finish on its own.
    void Detach();

private:
    struct Done;
    std::shared_ptr<Done> m_pDone;
    std::thread m_thread;
};

// A deadline on the one clock.
class Timeout {
public:
    explicit Timeout(std::uint32_t ms);
    bool IsExpired() const;
    // Milliseconds left (0 when expired; k_nInfinite for an infinite time-out).
    std::uint32_t GetRemaining() const;

private:
    std::uint64_t m_nDeadline;
    bool m_bInfinite;
};

} // namespace QXLib
