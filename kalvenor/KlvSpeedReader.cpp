// The live running speed of the manual-entry page.

#include "KlvSpeedReader.h"

#include "DataAcquisition.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "TriggerSetup.h"
#include "TriggerSetupDaq.h"

namespace Kalvenor {

namespace KlvSpeedReader {

namespace {
constexpr int k_nSourceTacho = 2;
constexpr int k_nEdgePositive = 1;
constexpr int k_nEdgeNegative = 2;
} // namespace

void Start()
{
    QXCommonSetup* settings = QXCommonSetup::Instance();
    int edge = k_nEdgePositive;
    // An unsupported slope is logged, and the positive edge stays.
    switch (settings->GetTriggerSlope()) {
    case QXCommonSetup::eSlopePositive:
        break;
    case QXCommonSetup::eSlopeNegative:
        edge = k_nEdgeNegative;
        break;
    default:
        QXLOG(2, "Unsupported trigger slope: %d", static_cast<int>(settings->GetTriggerSlope()));
        break;
    }
    int mode = TriggerSetup::k_nModeFixed;
    // An unsupported trigger setup is logged, and the fixed mode stays.
    switch (settings->GetTriggerSetup()) {
    case QXCommonSetup::eTriggerFixed:
        break;
    case QXCommonSetup::eTriggerAutomatic:
        mode = TriggerSetup::k_nModeAutomatic;
        break;
    default:
        QXLOG(2, "Unsupported trigger setup: %d", static_cast<int>(settings->GetTriggerSetup()));
        break;
    }
    double upper = 0.0, lower = 0.0;
    // The limits are first filled by ProgramTriggerLimits. When the acquisition has a trigger
    // input, its own limits replace them.
    ProgramTriggerLimits(upper, lower);
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    // With no acquisition interface, nothing is armed or started, and Read keeps returning false.
    if (daq == nullptr)
        return;
    if (DataAcquisition::TriggerInput* input = daq->GetTriggerInput()) {
        upper = input->GetUpperLevelLimit();
        lower = input->GetLowerLevelLimit();
    }
    TriggerSetup trigger;
    trigger.SetupTrigger(settings->GetDefaultFixedTriggerLevel(), k_nSourceTacho, edge, mode, upper, lower);
    // The trigger is set up before RPM mode and the start. A failed start is only logged; Start
    // returns nothing to its caller.
    daq->SetRpmMode();
    if (!daq->Start())
        QXLOG(2, "KlvSpeedReader: the speed measurement did not start");
}

bool Read(double& rpm)
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    // rpm is left untouched whenever false is returned.
    if (daq == nullptr || !daq->IsDataReady())
        return false;
    rpm = daq->GetRpm();
    return true;
}

} // namespace KlvSpeedReader

} // namespace Kalvenor
