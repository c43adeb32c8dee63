#pragma once
// QXLib::Battery: the charge level and state of the instrument's power sources (source 0 is the
// main battery). Settable for the front end and tests.

#include <mutex>

namespace QXLib {

class Battery {
public:
    static constexpr int k_nCharging = 1;
    static constexpr int k_nDischarging = 0;

    static Battery* Instance();

    // Percent 0..100; negative when unknown (also for a source that does not exist).
    int GetLevel(int source);
    // 1 charging, 0 not; -1 for a source that does not exist.
    int GetState(int source);

    // Seams (source 0 only): level and state; Reset gives 100 % and not charging.
    void SetLevel(int level);
    void SetState(int state);
    void Reset();

private:
    Battery() = default;
    std::mutex m_mutex;
    int m_nLevel = 100;
    int m_nState = k_nDischarging;
};

} // namespace QXLib
