/*
 * Implements the process-wide run-state object. Each control call takes the one mutex, appends its
 * name to the call record through Record, then changes the state: running or stopped, the idle
 * setting, or the closed flag. Queries take the same mutex and return copies. The calibration
 * counters are atomics and are touched outside the mutex.
 */
#include "DataAcquisitionIfcControl.h"

DataAcquisitionIfcControl& DataAcquisitionIfcControl::Instance()
{
    static DataAcquisitionIfcControl control;
    return control;
}

// Appends without locking, because every caller shown already holds m_mutex.
void DataAcquisitionIfcControl::Record(const char* call) { m_asCalls.emplace_back(call); }

int DataAcquisitionIfcControl::GetDataAcqState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eState;
}

bool DataAcquisitionIfcControl::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the closed check, so a refused start still appears in the call record.
    Record("Start");
    if (m_bClosed)
        return false;
    m_eState = eStateRunning;
    return true;
}

void DataAcquisitionIfcControl::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Record("Stop");
    m_eState = eStateStopped;
}

void DataAcquisitionIfcControl::SetIdle(std::int32_t mode, double level, std::int32_t flag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Record("SetIdle");
    m_idle = IdleSetting{mode, level, flag};
}

DataAcquisitionIfcControl::IdleSetting DataAcquisitionIfcControl::GetIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle;
}

void DataAcquisitionIfcControl::RestoreSetup()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only recorded; this object holds no set-up state to restore or apply.
    Record("RestoreSetup");
}

void DataAcquisitionIfcControl::ApplySetup()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Record("ApplySetup");
}

void DataAcquisitionIfcControl::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Record("Close");
    m_eState = eStateStopped;
    // Once set, only Reset clears it, so every later Start returns false.
    m_bClosed = true;
}

bool DataAcquisitionIfcControl::IsClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bClosed;
}

std::vector<std::string> DataAcquisitionIfcControl::GetCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_asCalls;
}

void DataAcquisitionIfcControl::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eState = eStateStopped;
    m_bClosed = false;
    m_idle = IdleSetting{};
    m_asCalls.clear();
    // Resets the calibration's counters through friend access, so each test starts with zero loads
    // and loads that succeed.
    m_calibration.m_nLoads = 0;
    m_calibration.m_bLoadFails = false;
}

bool DataAcquisitionIfcControl::Calibration::LoadCalibValues()
{
    // Counted even when the load is made to fail, so a test sees every attempt.
    ++m_nLoads;
    return !m_bLoadFails.load();
}

void DataAcquisitionIfcControl::StartDsp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Record("StartDsp");
}
