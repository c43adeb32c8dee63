#include "DataAcquisition.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<bool> g_bAvailable{true};
}

bool DataAcquisition::SetHeadphoneOutput(int input, int gain, int state)
{
    if (input < 0 || input >= k_nNumInputs || (state != eHeadphoneMute && state != eHeadphoneOn))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anGain[input] = std::clamp(gain, 0, 10);
    m_anState[input] = state;
    if (state == eHeadphoneOn)
        m_nSelected = input;
    else if (m_nSelected == input)
        m_nSelected = -1;
    return true;
}

bool DataAcquisition::GetHeadphoneOutput(int input, int& gain, int& state) const
{
    if (input < 0 || input >= k_nNumInputs)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    gain = m_anGain[input];
    state = m_anState[input];
    return true;
}

int DataAcquisition::GetHeadphoneChannel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nSelected;
}

DataAcquisition* DataAcquisitionIfc::Instance()
{
    static DataAcquisition daq;
    return g_bAvailable ? &daq : nullptr;
}

void DataAcquisitionIfc::SetAvailable(bool bAvailable)
{
    g_bAvailable = bAvailable;
}
