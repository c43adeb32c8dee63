/*
 * Guards the receiver pointer and the six recorded times with one mutex, so the engine can record
 * times while another thread sets the receiver or asks for a report.
 */
#include "AcquisitionTimeInfoUI.h"

void AcqTimeNotifier::SetReceiver(AcquisitionTimeInfoUI* receiver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pReceiver = receiver;
}

AcquisitionTimeInfoUI* AcqTimeNotifier::GetReceiver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pReceiver;
}

void AcqTimeNotifier::Report()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The receiver is called while the lock is held.
    if (m_pReceiver)
        m_pReceiver->SetTimes(m_anTimes);
}

void AcqTimeNotifier::SetTimes(const std::uint32_t times[6])
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < 6; ++i)
        m_anTimes[i] = times[i];
}
