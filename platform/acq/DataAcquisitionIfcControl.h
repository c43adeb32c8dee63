#pragma once
// The run state of the acquisition interface as the application drives it at start, after a
// power cycle and at exit: running or stopped, the idle setting, the set-up restored and
// applied, and closed. Every call is recorded in order so that start-up and shut-down
// sequences can be checked.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class DataAcquisitionIfcControl {
public:
    enum State { eStateRunning = 1, eStateStopped = 2 };

    struct IdleSetting {
        std::int32_t nMode = 0;
        double dLevel = 0.0;
        std::int32_t nFlag = 0;
    };

    static DataAcquisitionIfcControl& Instance();

    // 2 when stopped; 1 while running.
    int GetDataAcqState() const;
    // False once the interface is closed.
    bool Start();
    void Stop();
    void SetIdle(std::int32_t mode, double level, std::int32_t flag);
    IdleSetting GetIdle() const;
    // Restores the applied set-up, then makes the current one the applied one.
    void RestoreSetup();
    void ApplySetup();
    // Stops a run still going and refuses further starts.
    void Close();

    // The calibration object: loading its values fails only when a test asks it to.
    class Calibration {
    public:
        bool LoadCalibValues();
        int GetLoadCount() const { return m_nLoads.load(); }
        void SetLoadFails(bool bFails) { m_bLoadFails = bFails; }

    private:
        friend class DataAcquisitionIfcControl;
        std::atomic<int> m_nLoads{0};
        std::atomic<bool> m_bLoadFails{false};
    };
    Calibration* GetCalibration() { return &m_calibration; }
    // Starts the signal processor (after a power cycle); recorded.
    void StartDsp();
    bool IsClosed() const;

    // Names of the calls above in the order they came ("Stop", "SetIdle", "Close", ...).
    std::vector<std::string> GetCalls() const;
    // Test seam: stopped, not closed, no idle setting, calibration loads, empty call record.
    void Reset();

private:
    DataAcquisitionIfcControl() = default;
    void Record(const char* call);

    mutable std::mutex m_mutex;
    State m_eState = eStateStopped;
    bool m_bClosed = false;
    IdleSetting m_idle;
    Calibration m_calibration;
    std::vector<std::string> m_asCalls;
};
