/*
 * Provides the default implementation of TriggerSetup::Daq by forwarding each call to the
 * DataAcquisitionIfc instance. The instance is fetched afresh on every call and never stored. When
 * it is missing, calls returning bool report false, the level getters report 0.0, the channel is
 * 0, and Reset and Stop do nothing. ProgramTriggerLimits reads the trigger input's level limits
 * the same way.
 */
#include "TriggerSetupDaq.h"

#include "DataAcquisition.h"

namespace {

// The program's acquisition interface; every call is refused while it is missing.
class ProgramDaq : public TriggerSetup::Daq {
public:
    void ResetAcquisition() override
    {
        if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
            daq->ResetAcquisition();
    }
    bool SetTrigger(int source, double levelV, int edge, double hysteresisV, int flag) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq && daq->SetTrigger(source, levelV, edge, hysteresisV, flag);
    }
    bool SetupChannel(int ch, int xducer, double sensitivity, double offset, int display, double highPassHz, int coupling,
                      int input, double fmax, int freqType, int averages, int avgType, int overlap, int detection,
                      std::uint32_t modeWord, int lines, int window) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq && daq->SetupChannel(ch, xducer, sensitivity, offset, display, highPassHz, coupling, input, fmax, freqType,
                                        averages, avgType, overlap, detection, modeWord, lines, window);
    }
    bool SetInputRange(int ch, int rangeMv) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq && daq->SetInputRange(ch, rangeMv);
    }
    int GetTriggerChannel() override
    {
        // Falls back to channel 0 when either the interface or its trigger input is missing.
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        DataAcquisition::TriggerInput* input = daq ? daq->GetTriggerInput() : nullptr;
        return input ? input->GetTriggerChannel() : 0;
    }
    bool Start() override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq && daq->Start();
    }
    void Stop() override
    {
        if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
            daq->Stop();
    }
    bool IsDataReady() override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq && daq->IsDataReady();
    }
    bool ReadTimeData(int ch, QXLib::Array<long>& samples) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        // The scale that ReadTimeData reports is dropped; callers receive only the samples.
        double scale = 0.0;
        return daq && daq->ReadTimeData(ch, scale, samples, 2);
    }
    double GetMaxLevel(int ch) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq ? daq->GetMaxLevel(ch) : 0.0;
    }
    double GetMinLevel(int ch) override
    {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        return daq ? daq->GetMinLevel(ch) : 0.0;
    }
};

} // namespace

TriggerSetup::Daq& ProgramTriggerDaq()
{
    // Created on first use and shared by every TriggerSetup built with the default constructor.
    static ProgramDaq daq;
    return daq;
}

void ProgramTriggerLimits(double& upper, double& lower)
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    DataAcquisition::TriggerInput* input = daq ? daq->GetTriggerInput() : nullptr;
    // Both limits become 0.0 when the trigger input is missing, so an automatic level clamped to
    // them is also 0.0.
    upper = input ? input->GetUpperLevelLimit() : 0.0;
    lower = input ? input->GetLowerLevelLimit() : 0.0;
}
