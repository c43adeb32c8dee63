#include "QXLibClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

namespace QXLib {
namespace {

using Steady = std::chrono::steady_clock;

// Both modes count from here, so tick counts look like those of a device up for hours.
constexpr std::uint64_t k_nTickStart = 10'000'000;
// Virtual wall clock at the start tick: 2024-03-18 09:30:00 UTC, fixed so runs repeat.
constexpr std::int64_t k_nVirtualWallStart = 1710754200LL * 1000;

struct ClockState {
    // The wait lock: every change of the readings below and every predicate test happens under
    // it; the readings are atomics so that a predicate may read the clock.
    std::mutex mutex;
    std::condition_variable cv;
    std::atomic<bool> bVirtual{false};
    std::atomic<std::uint64_t> nVirtualTick{k_nTickStart};
    std::atomic<std::int64_t> nVirtualWallAtStart{k_nVirtualWallStart};
    std::atomic<int> nVirtualOffsetMinutes{0};
    std::atomic<std::thread::id> driver{};
    std::multiset<std::uint64_t> deadlines; // of other threads' virtual waits
};

ClockState& State()
{
    static ClockState* s = new ClockState; // never destroyed: threads may outlive static teardown
    return *s;
}

std::uint64_t RealTick()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch());
    return k_nTickStart + static_cast<std::uint64_t>(ms.count());
}

} // namespace

std::uint64_t Clock::GetTickCount64()
{
    ClockState& s = State();
    if (!s.bVirtual) return RealTick();
    return s.nVirtualTick.load();
}

std::int64_t Clock::GetWallTimeMs()
{
    ClockState& s = State();
    if (!s.bVirtual) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        return ms.count();
    }
    return s.nVirtualWallAtStart.load() + static_cast<std::int64_t>(s.nVirtualTick.load() - k_nTickStart);
}

int Clock::GetLocalOffsetMinutes(std::int64_t wallTimeMs)
{
    ClockState& s = State();
    if (s.bVirtual) return s.nVirtualOffsetMinutes.load();
    std::time_t t = static_cast<std::time_t>(wallTimeMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

void Clock::Sleep(std::uint32_t ms)
{
    ClockState& s = State();
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    if (!s.bVirtual) {
        if (ms == k_nInfinite) {
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (IsDriverThread()) {
        // The driver's own time passes; an infinite sleep counts as the longest finite one.
        Advance(ms == k_nInfinite ? k_nInfinite - 1 : ms);
        std::this_thread::yield();
        return;
    }
    WaitUntil([] { return false; }, ms);
}

bool Clock::WaitUntil(const std::function<bool()>& pred, std::uint32_t timeoutMs)
{
    ClockState& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (pred()) return true;
    if (timeoutMs == 0) return false;
    const bool bInfinite = timeoutMs == k_nInfinite;
    const bool bDriver = s.bVirtual && s.driver == std::this_thread::get_id();
    const auto realDeadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    const std::uint64_t virtualDeadline = s.nVirtualTick + timeoutMs;
    const bool bTracked = s.bVirtual && !bDriver && !bInfinite;
    std::multiset<std::uint64_t>::iterator tracked;
    if (bTracked) tracked = s.deadlines.insert(virtualDeadline);
    bool bResult = false;
    for (;;) {
        if (bInfinite) {
            s.cv.wait(lock);
        } else {
            s.cv.wait_until(lock, realDeadline);
        }
        if (pred()) {
            bResult = true;
            break;
        }
        if (bInfinite) continue;
        if (s.bVirtual && !bDriver && s.nVirtualTick >= virtualDeadline) break;
        if (Steady::now() >= realDeadline) {
            // The driver's own time has passed; another thread's early end leaves time alone.
            if (bDriver && s.nVirtualTick < virtualDeadline) {
                s.nVirtualTick = virtualDeadline;
                s.cv.notify_all();
            }
            break;
        }
    }
    if (bTracked) s.deadlines.erase(tracked);
    return bResult;
}

bool Clock::GetNextDeadline(std::uint64_t& tick)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.deadlines.empty()) return false;
    tick = *s.deadlines.begin();
    return true;
}

void Clock::SetDriverThread()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.driver = std::this_thread::get_id();
}

bool Clock::IsDriverThread()
{
    return State().driver.load() == std::this_thread::get_id();
}

void Clock::Notify()
{
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
    }
    s.cv.notify_all();
}

void Clock::SetVirtual(bool bVirtual)
{
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.bVirtual = bVirtual;
        if (bVirtual) s.driver = std::this_thread::get_id();
    }
    s.cv.notify_all();
}

bool Clock::IsVirtual() { return State().bVirtual; }

void Clock::Advance(std::uint64_t ms)
{
    ClockState& s = State();
    if (!s.bVirtual || ms == 0) return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.nVirtualTick += ms;
    }
    s.cv.notify_all();
}

void Clock::SetVirtualWallTime(std::int64_t wallTimeMs)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.nVirtualWallAtStart = wallTimeMs - static_cast<std::int64_t>(s.nVirtualTick - k_nTickStart);
}

void Clock::SetVirtualLocalOffsetMinutes(int minutes)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.nVirtualOffsetMinutes = minutes;
}

void Clock::ResetVirtual()
{
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.nVirtualTick = k_nTickStart;
        s.nVirtualWallAtStart = k_nVirtualWallStart;
        s.nVirtualOffsetMinutes = 0;
    }
    s.cv.notify_all();
}

Timeout::Timeout(std::uint32_t ms)
    : m_nDeadline(Clock::GetTickCount64() + (ms == k_nInfinite ? 0 : ms)), m_bInfinite(ms == k_nInfinite)
{
}

bool Timeout::IsExpired() const { return !m_bInfinite && Clock::GetTickCount64() >= m_nDeadline; }

std::uint32_t Timeout::GetRemaining() const
{
    if (m_bInfinite) return k_nInfinite;
    std::uint64_t now = Clock::GetTickCount64();
    if (now >= m_nDeadline) return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(m_nDeadline - now, k_nInfinite - 1));
}

} // namespace QXLib
