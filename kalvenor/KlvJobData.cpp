// KlvJobData: the job's client, machine and technician, in memory and in the registry.

#include "KlvJobData.h"

#include "QXLibGuid.h"
#include "QXLibRegistry.h"

namespace Kalvenor {

namespace {
const QXLib::Guid g_guidJobData(L"{C471B161-F98E-4583-BE30-035AB62638E2}");
}

KlvJobData::KlvJobData() { SetDebugLabel("JobData"); }

KlvJobData::~KlvJobData() = default;

KlvJobData* KlvJobData::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<KlvJobData>(g_guidJobData, "JobData");
}

// Opens the current-user key for reading on each call. A key that cannot be opened gives an empty
// text.
QXLib::Str KlvJobData::ReadValue(const wchar_t* name)
{
    QXLib::Registry registry;
    QXLib::Str value;
    if (registry.Open(QXLib::Registry::eCurrentUser, k_szRegistryKey, QXLib::Registry::eRead))
        registry.GetValue(name, value);
    return value;
}

void KlvJobData::WriteValue(const wchar_t* name, const QXLib::Str& text)
{
    QXLib::Registry registry;
    if (registry.Open(QXLib::Registry::eCurrentUser, k_szRegistryKey, QXLib::Registry::eReadWrite))
        registry.SetValue(name, text);
}

// Empties the three current fields only; the registry values and the saved snapshot stay as they
// are.
void KlvJobData::Clear()
{
    m_strClient.Empty();
    m_strMachine.Empty();
    m_strTechnician.Empty();
}

// The snapshot is taken only while all three saved texts are empty, so a second Load keeps the
// first snapshot. With fields "A", "B", "C" and no snapshot, the snapshot becomes A, B, C before
// the registry values replace the fields. If all three fields were empty, the snapshot stays empty
// and the next Load takes it again.
void KlvJobData::Load()
{
    if (m_strSavedClient.IsEmpty() && m_strSavedMachine.IsEmpty() && m_strSavedTechnician.IsEmpty()) {
        m_strSavedClient = m_strClient;
        m_strSavedMachine = m_strMachine;
        m_strSavedTechnician = m_strTechnician;
    }
    m_strClient = ReadValue(k_szClientValue);
    m_strMachine = ReadValue(k_szMachineValue);
    m_strTechnician = ReadValue(k_szTechnicianValue);
}

bool KlvJobData::IsAnySet() const
{
    return !m_strClient.IsEmpty() || !m_strMachine.IsEmpty() || !m_strTechnician.IsEmpty();
}

// Puts back the texts that Load snapshotted, in memory only; the registry keeps what the setters
// or the last writes left there.
void KlvJobData::RestoreSaved()
{
    m_strClient = m_strSavedClient;
    m_strMachine = m_strSavedMachine;
    m_strTechnician = m_strSavedTechnician;
}

// Memory changes first, so the field holds the new text even when the registry write cannot
// happen.
void KlvJobData::SetClient(const QXLib::Str& text)
{
    m_strClient = text;
    WriteValue(k_szClientValue, text);
}

void KlvJobData::SetMachine(const QXLib::Str& text)
{
    m_strMachine = text;
    WriteValue(k_szMachineValue, text);
}

void KlvJobData::SetTechnician(const QXLib::Str& text)
{
    m_strTechnician = text;
    WriteValue(k_szTechnicianValue, text);
}

bool KlvJobData::IsJobSet() { return Instance()->IsAnySet(); }

// The outputs are emptied first, so a caller's old texts never survive when no field is set.
void KlvJobData::GetJobFields(QXLib::Str& client, QXLib::Str& machine, QXLib::Str& technician)
{
    client.Empty();
    machine.Empty();
    technician.Empty();
    KlvJobData* job = Instance();
    if (!job->IsAnySet())
        return;
    client = job->GetClient();
    machine = job->GetMachine();
    technician = job->GetTechnician();
}

} // namespace Kalvenor
