/*
 * Attaches the object to the acquisition's timing notifier when an acquisition instance exists,
 * keeps the six times the notifier passes to SetTimes, and detaches on destruction only if it is
 * still the receiver.
 */
#include "AcqTimeUI.h"

#include "DataAcquisition.h"

AcqTimeUI::AcqTimeUI()
{
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance()) {
        m_pNotifier = daq->GetAcqTimeNotifier();
        m_pNotifier->SetReceiver(this);
    }
}

AcqTimeUI::~AcqTimeUI()
{
    if (m_pNotifier && m_pNotifier->GetReceiver() == this)
        m_pNotifier->SetReceiver(nullptr);
}

void AcqTimeUI::SetTimes(const std::uint32_t times[6])
{
    for (int i = 0; i < 6; ++i)
        m_anTimes[i] = times[i];
}

void AcqTimeUI::Refresh()
{
    if (m_pNotifier)
        m_pNotifier->Report();
}
