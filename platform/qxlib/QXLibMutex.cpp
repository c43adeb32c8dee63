/*
 * A Mutex's owner is an atomic thread id; TryTake claims it only when no thread holds it. m_nDepth
 * counts how many times the owner has taken it. Other threads count themselves in m_nWaiters and
 * wait on Clock, and Release notifies Clock only when a waiter is counted. Lock acquires in its
 * constructor and releases in Unlock or its destructor.
 */
#include "QXLibMutex.h"

namespace QXLib {

bool Mutex::TryTake()
{
    std::thread::id none{};
    return m_owner.compare_exchange_strong(none, std::this_thread::get_id());
}

bool Mutex::Acquire(std::uint32_t timeoutMs)
{
    // Taking it again on the owning thread only deepens the count; it needs one Release per
    // Acquire.
    if (IsOwnedByCurrentThread()) {
        ++m_nDepth;
        return true;
    }
    if (!TryTake()) {
        ++m_nWaiters;
        // Clock retries TryTake until it succeeds or timeoutMs runs out.
        const bool bTaken = Clock::WaitUntil([this] { return TryTake(); }, timeoutMs, "a mutex");
        --m_nWaiters;
        if (!bTaken) return false;
    }
    // Depth is set only after ownership is won, so no other thread writes it.
    m_nDepth = 1;
    return true;
}

void Mutex::Release()
{
    if (!IsOwnedByCurrentThread()) return;
    if (--m_nDepth > 0) return;
    m_owner.store(std::thread::id{});
    // Notifying only when a thread waits avoids waking Clock for nothing.
    if (m_nWaiters.load() > 0) Clock::Notify();
}

bool Mutex::IsOwnedByCurrentThread() const { return m_owner.load() == std::this_thread::get_id(); }

Lock::Lock(Mutex& mutex, std::uint32_t timeoutMs) : m_pMutex(&mutex), m_bLocked(mutex.Acquire(timeoutMs)) {}

Lock::Lock(Mutex* mutex, std::uint32_t timeoutMs)
    : m_pMutex(mutex), m_bLocked(mutex != nullptr && mutex->Acquire(timeoutMs))
{
}

Lock::~Lock() { Unlock(); }

void Lock::Unlock()
{
    if (m_bLocked) m_pMutex->Release();
    // Clearing the flag makes a second Unlock, or the destructor after Unlock, release nothing
    // more.
    m_bLocked = false;
}

} // namespace QXLib
