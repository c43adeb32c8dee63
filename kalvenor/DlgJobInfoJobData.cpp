// DlgJobInfo::JobData: the job's client, machine and technician, in memory and in the registry.

#include "DlgJobInfo.h"

#include "QXLibGuid.h"
#include "QXLibRegistry.h"

namespace {
// Identifies the shared job data object to ManagedSingleton, so every caller of Instance gets the
// same one.
const QXLib::Guid g_guidJobData(L"{C471B161-F98E-4583-BE30-035AB62638E2}");
}

DlgJobInfo::JobData::JobData() { SetDebugLabel("JobData"); }

DlgJobInfo::JobData::~JobData() = default;

DlgJobInfo::JobData* DlgJobInfo::JobData::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<JobData>(g_guidJobData, "JobData");
}

QXLib::Str DlgJobInfo::JobData::ReadValue(const wchar_t* name)
{
    // Returns an empty string when the key cannot be opened for reading.
    QXLib::Registry registry;
    QXLib::Str value;
    if (registry.Open(QXLib::Registry::eCurrentUser, k_szRegistryKey, QXLib::Registry::eRead))
        registry.GetValue(name, value);
    return value;
}

void DlgJobInfo::JobData::WriteValue(const wchar_t* name, const QXLib::Str& text)
{
    // A key that cannot be opened is skipped without notice; memory still holds the new text.
    QXLib::Registry registry;
    if (registry.Open(QXLib::Registry::eCurrentUser, k_szRegistryKey, QXLib::Registry::eReadWrite))
        registry.SetValue(name, text);
}

void DlgJobInfo::JobData::Clear()
{
    m_strClient.Empty();
    m_strMachine.Empty();
    m_strTechnician.Empty();
}

void DlgJobInfo::JobData::Load()
{
    // The saved copy is taken only while all three saved fields are empty, which keeps the values
    // from before the first edit. If the first Load finds memory empty, the saved copy stays empty
    // and is taken again at the next Load.
    if (m_strSavedClient.IsEmpty() && m_strSavedMachine.IsEmpty() && m_strSavedTechnician.IsEmpty()) {
        m_strSavedClient = m_strClient;
        m_strSavedMachine = m_strMachine;
        m_strSavedTechnician = m_strTechnician;
    }
    m_strClient = ReadValue(k_szClientValue);
    m_strMachine = ReadValue(k_szMachineValue);
    m_strTechnician = ReadValue(k_szTechnicianValue);
}

bool DlgJobInfo::JobData::IsAnySet() const
{
    return !m_strClient.IsEmpty() || !m_strMachine.IsEmpty() || !m_strTechnician.IsEmpty();
}

void DlgJobInfo::JobData::RestoreSaved()
{
    // Memory only; the registry keeps what the setters wrote.
    m_strClient = m_strSavedClient;
    m_strMachine = m_strSavedMachine;
    m_strTechnician = m_strSavedTechnician;
}

void DlgJobInfo::JobData::SetClient(const QXLib::Str& text)
{
    // Each setter updates memory and the registry together.
    m_strClient = text;
    WriteValue(k_szClientValue, text);
}

void DlgJobInfo::JobData::SetMachine(const QXLib::Str& text)
{
    m_strMachine = text;
    WriteValue(k_szMachineValue, text);
}

void DlgJobInfo::JobData::SetTechnician(const QXLib::Str& text)
{
    m_strTechnician = text;
    WriteValue(k_szTechnicianValue, text);
}

bool DlgJobInfo::IsJobSet() { return JobData::Instance()->IsAnySet(); }

void DlgJobInfo::GetJobFields(QXLib::Str& client, QXLib::Str& machine, QXLib::Str& technician)
{
    client.Empty();
    machine.Empty();
    technician.Empty();
    JobData* job = JobData::Instance();
    // All three stay empty unless at least one field is set; then all three are copied, empty ones
    // included.
    if (!job->IsAnySet())
        return;
    client = job->GetClient();
    machine = job->GetMachine();
    technician = job->GetTechnician();
}
