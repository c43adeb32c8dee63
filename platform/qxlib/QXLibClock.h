#pragma once
// The one clock of the system. Every tick count, sleep, timed wait and wall-clock reading goes
// through it, so a headless run on the virtual clock repeats exactly.
//
// Real mode: a monotonic clock and the host's wall clock.
// Virtual mode: time belongs to one driver thread (the one that switched virtual time on: the
// test body, or the UI thread of a headless run). Time stands still until the driver moves it:
// Advance(), its own Sleep(), or a timed wait of its own that runs out (its time passed).
// Every other thread's sleeps and timed waits end when the predicate holds or virtual time
// reaches their deadline; GetNextDeadline tells the driver the earliest such deadline. As a
// safety net no wait lasts longer in real time than it would in real mode, so a stuck peer or
// an idle driver cannot hang a headless run; such an early end of another thread's wait does
// not move the clock.

#include <cstdint>
#include <functional>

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

    // Sleep(0) only yields.
    static void Sleep(std::uint32_t ms);

    // Waits until pred() holds (true) or timeoutMs passes (false). pred runs under the clock's
    // wait lock: it must be quick, may read the clock, and must not call Notify, Advance or
    // GetNextDeadline, nor take locks that notifiers hold while they call Notify.
    static bool WaitUntil(const std::function<bool()>& pred, std::uint32_t timeoutMs);
    // Wakes every WaitUntil so it re-tests its predicate; call after changing what one tests.
    static void Notify();

    // Switching modes: tests and the headless front end pick virtual time before threads run.
    // Switching virtual time on makes the calling thread the driver.
    static void SetVirtual(bool bVirtual);
    static void SetDriverThread(); // the calling thread becomes the driver
    static bool IsDriverThread();
    // Virtual mode: the earliest deadline (tick) another thread waits for; false when none.
    static bool GetNextDeadline(std::uint64_t& tick);
    static bool IsVirtual();
    // Virtual mode only: move time forward (ignored in real mode or for 0).
    static void Advance(std::uint64_t ms);
    // Virtual mode only: the wall clock reading at the current virtual tick, and the local offset.
    static void SetVirtualWallTime(std::int64_t wallTimeMs);
    static void SetVirtualLocalOffsetMinutes(int minutes);
    // Back to virtual defaults (fixed start date, offset 0); a test seam.
    static void ResetVirtual();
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
