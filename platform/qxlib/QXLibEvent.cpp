/*
 * Gives each Event a shared State holding an atomic set flag and a reset mode. Named events draw
 * that State from a process-wide table, so every Event opened with the same name sees the same
 * flag. Set raises the flag and then notifies the clock. Wait hands Clock::WaitUntil a condition
 * that reads the flag (manual reset) or clears it as it claims it (auto reset).
 */
#include "QXLibEvent.h"

#include <map>
#include <mutex>
#include <string>

namespace QXLib {
namespace {

// Named states live while an Event holds them, as on the device.
std::shared_ptr<Event::State> NamedState(const std::wstring& name, bool bManualReset, bool bInitial)
{
    // One mutex guards the table, so two Events opened together under one name cannot both create
    // a State.
    static std::mutex mutex;
    // Only weak pointers are held, so a name's State goes away once its last Event is destroyed,
    // and the next Event with that name starts a fresh one.
    static std::map<std::wstring, std::weak_ptr<Event::State>> states;
    std::lock_guard<std::mutex> lock(mutex);
    // When the name already has a live State, the mode and initial state passed in are ignored.
    std::shared_ptr<Event::State> state = states[name].lock();
    if (!state) {
        state = std::make_shared<Event::State>();
        state->bManualReset = bManualReset;
        state->bSet = bInitial;
        states[name] = state;
    }
    return state;
}

} // namespace

Event::Event(const wchar_t* name, int manualReset, int initialState)
{
    // A null or empty name gives a private State that no other Event shares.
    if (name && *name) {
        m_pState = NamedState(name, manualReset != 0, initialState != 0);
    } else {
        m_pState = std::make_shared<State>();
        m_pState->bManualReset = manualReset != 0;
        m_pState->bSet = initialState != 0;
    }
}

void Event::Set()
{
    m_pState->bSet = true;
    Clock::Notify();
}

void Event::Reset() { m_pState->bSet = false; }

bool Event::IsSet() const { return m_pState->bSet.load(); }

bool Event::Wait(std::uint32_t timeoutMs)
{
    State* s = m_pState.get();
    return Clock::WaitUntil(
        [s] {
            // With manual reset, the wait succeeds while the flag is set and leaves it set for
            // other waiters.
            if (s->bManualReset) return s->bSet.load();
            bool expected = true;
            // With auto reset, the exchange turns true into false in one step, so only one waiter
            // can claim each Set; a waiter that finds it already cleared keeps waiting.
            return s->bSet.compare_exchange_strong(expected, false);
        },
        timeoutMs, "an event");
}

} // namespace QXLib
