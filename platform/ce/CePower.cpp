/*
 * Keeps the one process-wide power source behind a mutex. Callers swap it with SetPowerSource or
 * share it through GetPowerSource. A scripted source queues pushed notifications under its own
 * lock. Push wakes the shared clock, so a Read waiting on it rechecks the queue and pops the
 * oldest record.
 */
#include "CePower.h"

#include "QXLibClock.h"

namespace Ce {

namespace {

struct SourceHolder {
    std::mutex mutex;
    // Until a source is set, every read waits and reports nothing.
    std::shared_ptr<PowerSource> source = std::make_shared<NeverResumingPowerSource>();
};

SourceHolder& Holder()
{
    static SourceHolder holder;
    return holder;
}

} // namespace

bool NeverResumingPowerSource::Read(PowerNotification&, std::uint32_t timeoutMs)
{
    // A wait, not a sleep: on the virtual clock a sleep would move time for everyone.
    QXLib::Clock::WaitUntil([] { return false; }, timeoutMs, "a power notification");
    return false;
}

void ScriptedPowerSource::Push(const PowerNotification& n)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(n);
    }
    // The clock is notified after the lock is released, because the waiting predicate takes the
    // same lock.
    QXLib::Clock::Notify();
}

void ScriptedPowerSource::Resume()
{
    PowerNotification n;
    n.message = 0x00000002; // PBT_RESUME
    n.stateName = L"on";
    Push(n);
}

bool ScriptedPowerSource::Read(PowerNotification& out, std::uint32_t timeoutMs)
{
    bool ready = QXLib::Clock::WaitUntil(
        [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return !m_pending.empty();
        },
        timeoutMs, "a power notification");
    // TryRead checks again, because another reader may have emptied the queue after the wait saw a
    // record.
    return ready && TryRead(out);
}

bool ScriptedPowerSource::TryRead(PowerNotification& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending.empty())
        return false;
    out = m_pending.front();
    m_pending.pop_front();
    return true;
}

std::size_t ScriptedPowerSource::Pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

void SetPowerSource(std::shared_ptr<PowerSource> source)
{
    std::lock_guard<std::mutex> lock(Holder().mutex);
    // A null source is stored as given.
    Holder().source = std::move(source);
}

std::shared_ptr<PowerSource> GetPowerSource()
{
    std::lock_guard<std::mutex> lock(Holder().mutex);
    // The caller gets its own shared_ptr, so a source replaced meanwhile stays alive until the
    // caller drops it.
    return Holder().source;
}

} // namespace Ce
