#pragma once
// QXLib::Mutex: a mutex the owning thread may take again (as on the device), with waits on the
// one clock; QXLib::Lock holds one for a scope.

#include "QXLibClock.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace QXLib {

class Mutex {
public:
    Mutex() = default;
    virtual ~Mutex() = default;
    // A copy is a new, free mutex: objects that are mutexes stay copyable.
    Mutex(const Mutex&) {}
    Mutex& operator=(const Mutex&) { return *this; }

    // True when taken within the time-out (k_nInfinite waits for ever).
    bool Acquire(std::uint32_t timeoutMs = k_nInfinite);
    // Gives back one Acquire of the owning thread; ignored from any other thread.
    void Release();
    bool IsOwnedByCurrentThread() const;

private:
    bool TryTake();

    std::atomic<std::thread::id> m_owner{};
    int m_nDepth = 0; // only the owner touches it
    std::atomic<int> m_nWaiters{0};
};

class Lock {
public:
    explicit Lock(Mutex& mutex, std::uint32_t timeoutMs = k_nInfinite);
    explicit Lock(Mutex* mutex, std::uint32_t timeoutMs = k_nInfinite);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // False when the time-out passed first (or no mutex was given).
    bool IsLocked() const { return m_bLocked; }
    void Unlock();

private:
    Mutex* m_pMutex;
    bool m_bLocked;
};

} // namespace QXLib
