#pragma once
// The acquisition engine's timing report: when a run started (t0), when its first data is
// expected (t2) and further tick counts, pushed to one receiver on request.
//   t0 start, t1 settled, t2 first block expected, t3 block length (ms), t4, t5 unused (0).

#include <cstdint>
#include <mutex>

class AcquisitionTimeInfoUI {
public:
    virtual ~AcquisitionTimeInfoUI() = default;
    virtual void SetTimes(const std::uint32_t times[6]) = 0;
};

class AcqTimeNotifier {
public:
    // The receiver, or null for none.
    void SetReceiver(AcquisitionTimeInfoUI* receiver);
    AcquisitionTimeInfoUI* GetReceiver() const;
    // Sends the times of the last start to the receiver (nothing when there is none).
    void Report();
    // The engine records the times of each start here.
    void SetTimes(const std::uint32_t times[6]);

private:
    mutable std::mutex m_mutex;
    AcquisitionTimeInfoUI* m_pReceiver = nullptr;
    std::uint32_t m_anTimes[6] = {};
};
