// DataAcquisition: what a run's last block says, the speed and trigger, headphones, the
// program's start and end, and the interface switch.
#include "DataAcquisition.h"

#include "DaqRun.h"

#include <algorithm>
#include <atomic>

namespace {
// Atomic, so Instance and SetAvailable need no engine lock. It starts true, so the interface is on
// until something switches it off.
std::atomic<bool> g_bInterfaceAvailable{true};
}

using Lock = std::lock_guard<std::recursive_mutex>;

bool DataAcquisition::IsClipping()
{
    Lock lock(m_mutex);
    // With no run, or a run that has not yet delivered a block, there is nothing to clip.
    if (!m_pRun || !m_pRun->HasBlock())
        return false;
    // Checks all four channels' last blocks, whether or not a channel is set up.
    for (int ch = 0; ch < k_nNumInputs; ++ch)
        if (m_pRun->GetBlock(ch).bClipped)
            return true;
    return false;
}

bool DataAcquisition::IsAutoRanging()
{
    Lock lock(m_mutex);
    // All three must hold: a run going, continuous mode, and the last block having moved a range.
    return m_bRunning && m_bContinuousAutorange && m_bAutoRanging;
}

std::uint32_t DataAcquisition::GetIcpErrorChanBits()
{
    Lock lock(m_mutex);
    std::uint32_t bits = 0;
    for (int ch = 0; ch < k_nNumInputs; ++ch) {
        const double bias = DaqRun::BiasVolts(m_sim, ch);
        // Only set-up ICP channels count. The bias must lie strictly inside 2 .. 18 V, so exactly
        // 2.0 V is an error. An open sensor (24 V) on channel 2 gives bits 0x4.
        if (m_current[ch].bValid && m_current[ch].nCoupling == eCouplingICP && !(bias > 2.0 && bias < 18.0))
            bits |= 1u << ch;
    }
    return bits;
}

bool DataAcquisition::IsICPErrorDetected() { return GetIcpErrorChanBits() != 0; }

bool DataAcquisition::ReadTimeData(int ch, double& scale, QXLib::Array<long>& samples, int)
{
    Lock lock(m_mutex);
    // Empties the caller's array on failure; scale is left as it was.
    if (!ValidChannel(ch) || !m_pRun || !m_pRun->HasBlock() || m_pRun->GetBlock(ch).anCounts.empty()) {
        samples.SetNumElements(0);
        return false;
    }
    const DaqRun::Block& b = m_pRun->GetBlock(ch);
    // If the array cannot be resized, returns false with scale untouched.
    if (!samples.SetNumElements(static_cast<int>(b.anCounts.size())))
        return false;
    for (int i = 0; i < samples.GetNumElements(); ++i)
        samples[i] = b.anCounts[static_cast<std::size_t>(i)];
    scale = b.dScale;
    return true;
}

double DataAcquisition::GetMinLevel(int ch)
{
    Lock lock(m_mutex);
    // Reads 0.0 for an invalid channel or before any block.
    return ValidChannel(ch) && m_pRun && m_pRun->HasBlock() ? m_pRun->GetBlock(ch).dMinV : 0.0;
}

double DataAcquisition::GetMaxLevel(int ch)
{
    Lock lock(m_mutex);
    return ValidChannel(ch) && m_pRun && m_pRun->HasBlock() ? m_pRun->GetBlock(ch).dMaxV : 0.0;
}

int DataAcquisition::GetBlocksDelivered() const
{
    Lock lock(m_mutex);
    // Counts of the current or last run; 0 before any run.
    return m_pRun ? m_pRun->nDelivered : 0;
}

int DataAcquisition::GetOverruns() const
{
    Lock lock(m_mutex);
    return m_pRun ? m_pRun->nOverruns : 0;
}

// --- speed and order tracking ---

void DataAcquisition::SetRpmMode()
{
    Lock lock(m_mutex);
    Record("SetRpmMode");
    m_bRpmMode = true;
}

double DataAcquisition::GetRpm()
{
    Lock lock(m_mutex);
    // With the bNoTacho fault the speed reads 0, which also makes IsOrderLocked false for an
    // order-tracking set-up.
    return m_sim.stFaults.bNoTacho ? 0.0 : m_sim.stMachine.dRpm;
}

bool DataAcquisition::IsOrderTracking()
{
    Lock lock(m_mutex);
    // Only the first valid channel decides: channel 0 in Hz and channel 1 in orders gives false.
    for (const ChannelSetup& s : m_current)
        if (s.bValid)
            return s.nFreqType == eFreqOrders;
    return false;
}

double DataAcquisition::GetMaxOrder()
{
    Lock lock(m_mutex);
    // Unlike IsOrderTracking, skips valid channels in Hz. In the example above it returns channel
    // 1's Fmax even though IsOrderTracking is false.
    for (const ChannelSetup& s : m_current)
        if (s.bValid && s.nFreqType == eFreqOrders)
            return s.dFmax;
    return 0.0;
}

bool DataAcquisition::IsOrderLocked()
{
    // Without a tachometer signal an order-tracking run never locks.
    return !IsOrderTracking() || GetRpm() > 0.0;
}

// --- trigger ---

bool DataAcquisition::SetTrigger(int source, double levelV, int edge, double hysteresisV, int)
{
    Lock lock(m_mutex);
    Record("SetTrigger");
    // The call is recorded even when refused, and a refused call keeps the previous setting. The
    // bTriggerFails fault refuses every setting.
    if (m_sim.stFaults.bTriggerFails ||
        (source != eTriggerTacho && source != eTriggerExternal && source != eTriggerFreeRun) || (edge != 1 && edge != 2))
        return false;
    // Brace order follows the struct's members (source, level, hysteresis, edge), not the
    // parameter order.
    m_trigger = TriggerSetting{source, levelV, hysteresisV, edge};
    return true;
}

DataAcquisition::TriggerSetting DataAcquisition::GetTrigger() const
{
    Lock lock(m_mutex);
    return m_trigger;
}

DataAcquisition::TriggerInput* DataAcquisition::GetTriggerInput() { return &m_triggerInput; }

// --- headphones ---

bool DataAcquisition::SetHeadphoneOutput(int input, int gain, int state)
{
    // Checked before locking, since ValidChannel reads no state. Any state other than 1 or 2 is
    // refused.
    if (!ValidChannel(input) || (state != eHeadphoneMute && state != eHeadphoneOn))
        return false;
    Lock lock(m_mutex);
    // A gain of 15 is stored as 10, and -3 as 0.
    m_anHeadphoneGain[input] = std::clamp(gain, 0, 10);
    m_anHeadphoneState[input] = state;
    // Only one channel is tracked as on. Switching input 2 on after input 1 makes 2 the headphone
    // channel while input 1 keeps state On; muting input 1 then leaves 2.
    if (state == eHeadphoneOn)
        m_nHeadphoneChannel = input;
    else if (m_nHeadphoneChannel == input)
        m_nHeadphoneChannel = -1;
    return true;
}

bool DataAcquisition::GetHeadphoneOutput(int input, int& gain, int& state) const
{
    if (!ValidChannel(input))
        return false;
    Lock lock(m_mutex);
    gain = m_anHeadphoneGain[input];
    state = m_anHeadphoneState[input];
    return true;
}

int DataAcquisition::GetHeadphoneChannel() const
{
    Lock lock(m_mutex);
    return m_nHeadphoneChannel;
}

// --- program start and end ---

void DataAcquisition::StartDsp()
{
    Lock lock(m_mutex);
    Record("StartDsp");
}

void DataAcquisition::SetIdle(std::int32_t mode, double level, std::int32_t flag)
{
    Lock lock(m_mutex);
    Record("SetIdle");
    m_idle = IdleSetting{mode, level, flag};
}

DataAcquisition::IdleSetting DataAcquisition::GetIdle() const
{
    Lock lock(m_mutex);
    return m_idle;
}

void DataAcquisition::Close()
{
    Lock lock(m_mutex);
    Record("Close");
    // Called with the engine lock already held, so the stop and the closed flag change together.
    StopLocked();
    m_bClosed = true;
}

bool DataAcquisition::IsClosed() const
{
    Lock lock(m_mutex);
    return m_bClosed;
}

DataAcquisition* DataAcquisitionIfc::Instance()
{
    // Returns the same object on every call while available. When switched off it returns null,
    // though Simulated() still reaches the object.
    return g_bInterfaceAvailable ? &DataAcquisition::Simulated() : nullptr;
}

void DataAcquisitionIfc::SetAvailable(bool bAvailable) { g_bInterfaceAvailable = bAvailable; }
