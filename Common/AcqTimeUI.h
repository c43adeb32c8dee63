#pragma once
// AcqTimeUI: receives the acquisition engine's timing while it exists, so the bias check
// knows when the first block is due.

#include "AcquisitionTimeInfoUI.h"

#include <cstdint>

class AcqTimeUI : public AcquisitionTimeInfoUI {
public:
    AcqTimeUI();
    ~AcqTimeUI() override;
    AcqTimeUI(const AcqTimeUI&) = delete;
    AcqTimeUI& operator=(const AcqTimeUI&) = delete;

    void SetTimes(const std::uint32_t times[6]) override;
    // Milliseconds from the start to the first block (0 until reported).
    virtual std::uint32_t GetDuration() const { return m_anTimes[2] - m_anTimes[0]; }
    // Asks the engine to report now.
    virtual void Refresh();

private:
    std::uint32_t m_anTimes[6] = {};
    AcqTimeNotifier* m_pNotifier = nullptr;
};
