#include "TriggerSetupDaq.h"

namespace {

// The acquisition interface of this build has no trigger input yet: every trigger call is
// refused, so the trigger set-up keeps the fixed level.
class NoTriggerInput : public TriggerSetup::Daq {
public:
    void ResetAcquisition() override {}
    bool SetTrigger(int, double, int, double, int) override { return false; }
    bool SetupChannel(int, int, double, double, int, double, int, int, double, int, int, int, int, int, std::uint32_t,
                      int, int) override
    {
        return false;
    }
    bool SetInputRange(int, int) override { return false; }
    int GetTriggerChannel() override { return 3; }
    bool Start() override { return false; }
    void Stop() override {}
    bool IsDataReady() override { return false; }
    bool ReadTimeData(int, QXLib::Array<long>&) override { return false; }
    double GetMaxLevel(int) override { return 0.0; }
    double GetMinLevel(int) override { return 0.0; }
};

} // namespace

TriggerSetup::Daq& ProgramTriggerDaq()
{
    static NoTriggerInput daq;
    return daq;
}

void ProgramTriggerLimits(double& upper, double& lower)
{
    upper = 24.0;
    lower = -24.0;
}
