#pragma once
// KlvLedStrategy: the acceptance-check tool's LED pattern during acquisition. LED 2 lights
// while a block is acquired and LED 3 turns over with each block delivered; LED 1 marks an
// overload or a fault; all go out when the engine goes idle (LED 4 too on platform type 5,
// the only one that has it).

#include "QXAqeLedStrategy.h"
#include "QXLibPlat.h"

class KlvLedStrategy : public QXAqe::LedStrategy {
public:
    KlvLedStrategy();
    ~KlvLedStrategy() override;

    void OnEngineIdle() override;
    void OnSettling() override;
    void OnAcquiring() override;
    void OnBlockDone() override;
    void OnOverload() override;
    void OnFault() override;
    bool IsLedControlWanted() override;

private:
    QXLib::LedIfc m_led;
};
