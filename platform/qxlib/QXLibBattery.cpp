/*
 * Keeps one shared battery reading, level and state, behind a mutex; only source 0 answers, and
 * the setters feed the getters.
 */
#include "QXLibBattery.h"

namespace QXLib {

Battery* Battery::Instance()
{
    static Battery* s_pBattery = new Battery;
    return s_pBattery;
}

int Battery::GetLevel(int source)
{
    if (source != 0) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nLevel;
}

int Battery::GetState(int source)
{
    if (source != 0) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nState;
}

void Battery::SetLevel(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the top is clamped (150 becomes 100); a negative level is stored as given and reads as
    // unknown.
    m_nLevel = level > 100 ? 100 : level;
}

void Battery::SetState(int state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nState = state;
}

void Battery::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nLevel = 100;
    m_nState = k_nDischarging;
}

} // namespace QXLib
