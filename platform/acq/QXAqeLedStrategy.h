#pragma once
// QXAqe::LedStrategy: how the instrument's LEDs follow the engine. The engine calls one hook
// at each of its state changes, on whichever thread makes the change; a program plugs in its
// own strategy. The base drives no LED.

#include "QXLibSmartPtrEnabled.h"

namespace QXAqe {

class LedStrategy : public QXLib::SmartPtrEnabled {
public:
    LedStrategy() = default;
    ~LedStrategy() override = default;

    // The engine stopped, finished or was released.
    virtual void OnEngineIdle() {}
    // Filters and ranges settle before a block.
    virtual void OnSettling() {}
    // A block is being acquired.
    virtual void OnAcquiring() {}
    // A block was delivered to the streamer.
    virtual void OnBlockDone() {}
    // An input overloaded during the block.
    virtual void OnOverload() {}
    // A fault: refused start, sensor fault, lost block.
    virtual void OnFault() {}
    // Asked before every other hook: false keeps the engine's hands off the LEDs.
    virtual bool IsLedControlWanted() { return false; }
};

} // namespace QXAqe
