#pragma once
// QXLib::Event: a signal one thread waits for with a time-out on the one clock. Events with the
// same name share one state across the process, as named events do on the device (the front
// end sets "PowerResumeEvent" that the power watcher waits on).

#include "QXLibClock.h"
#include "QXLibStr.h"

#include <atomic>
#include <memory>

namespace QXLib {

class Event {
public:
    // manualReset 0: a successful wait clears the event (one waiter wakes); 1: it stays set
    // until Reset. initialState 1 starts set (ignored when the named event already exists).
    explicit Event(const wchar_t* name = nullptr, int manualReset = 0, int initialState = 0);
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool IsValid() const { return m_pState != nullptr; }
    void Set();
    void Reset();
    // True when the event was (or became) set within the time-out.
    bool Wait(std::uint32_t timeoutMs = k_nInfinite);
    bool IsSet() const;

    struct State {
        std::atomic<bool> bSet{false};
        bool bManualReset = false;
    };

private:
    std::shared_ptr<State> m_pState;
};

} // namespace QXLib
