#pragma once
// Drives the virtual clock from the test thread (its driver) until pred holds: whenever
// another thread sleeps on the clock, time jumps to its deadline. Gives up after realMs of
// real time.

#include <chrono>
#include <functional>
#include <thread>

#include "QXLibClock.h"

namespace QXTest {

inline bool DriveClockUntil(const std::function<bool()>& pred, int realMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::uint64_t next = 0;
        const std::uint64_t now = QXLib::Clock::GetTickCount64();
        if (QXLib::Clock::GetNextDeadline(next) && next > now)
            QXLib::Clock::Advance(next - now);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace QXTest
