/*
 * Lights the acquisition LEDs through QXLib::LedIfc in response to the engine's callbacks.
 * Settling changes nothing, overload and fault both light LED 1, and IsLedControlWanted always
 * answers true.
 */
#include "KlvLedStrategy.h"

KlvLedStrategy::KlvLedStrategy()
{
    SetSmartPtrLabel("KlvLedStrategy::KlvLedStrategy");
}

KlvLedStrategy::~KlvLedStrategy() = default;

void KlvLedStrategy::OnEngineIdle()
{
    m_led.SetState(1, 0);
    m_led.SetState(2, 0);
    m_led.SetState(3, 0);
    if (QXLib::Plat::Instance()->GetPlatformType() == 5)
        m_led.SetState(4, 0);
}

void KlvLedStrategy::OnSettling() {}

void KlvLedStrategy::OnAcquiring()
{
    m_led.SetState(2, 1);
}

void KlvLedStrategy::OnBlockDone()
{
    m_led.SetState(2, 0);
    m_led.Toggle(3);
}

void KlvLedStrategy::OnOverload()
{
    m_led.SetState(1, 1);
}

void KlvLedStrategy::OnFault()
{
    m_led.SetState(1, 1);
}

bool KlvLedStrategy::IsLedControlWanted()
{
    return true;
}
