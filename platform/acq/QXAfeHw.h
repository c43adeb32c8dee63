#pragma once
// The analogue front end of the simulated instrument: its channel count and its reset, which
// the power cycle runs before the first and after the last page's handling. Resets are
// counted so that tests can see them.

#include <atomic>

namespace QXAfe {

// The front end's trigger settings.
struct Enums {
    enum TrigSource { eTrigTTL = 1, eTrigExternal = 2, eTrigFreeRun = 7 }; // 1 is also the laser tachometer
    enum Edge { eEdgePositive = 1, eEdgeNegative = 2 };
    enum PullSource { ePullOn = 2, ePullOff = 3 };
};

class Hw {
public:
    static Hw* Instance();

    int GetNumChannels() const { return k_nChannels; }
    void Reset() { ++m_nResets; }
    int GetResetCount() const { return m_nResets.load(); }
    void ResetForTests() { m_nResets = 0; }

private:
    static constexpr int k_nChannels = 4;
    std::atomic<int> m_nResets{0};
};

} // namespace QXAfe
